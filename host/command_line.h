// keypiano's command line: --help and --version answer on stdout without a display; every other
// argument is ignored, since the program is configured by nothing.
#pragma once

#include <QTranslator>
#include <cstdio>
#include <span>

namespace host {

enum class CommandLineRequest { kRun, kShowHelp, kShowVersion };

// The first of --help and --version among the arguments (argv without the program name), or kRun.
CommandLineRequest read_command_line(std::span<const char* const> arguments);

// Writes the help text, translated by `translator` when there is one, or "keypiano VERSION" to
// `out`.
void answer_request(CommandLineRequest request, std::FILE* out, const QTranslator* translator);

}  // namespace host
