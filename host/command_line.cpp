// The help text and version of keypiano.
#include "host/command_line.h"

#include <string_view>

#include "project_version.h"

namespace host {

namespace {

constexpr const char* kHelp =
    "Usage: keypiano [--help | --version]\n"
    "A keyboard piano: the letter keys a to z, or the mouse on the drawn keys, play four octaves\n"
    "of a major scale. The Score button opens example scores to play along.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Any other argument is ignored.\n";

}  // namespace

CommandLineRequest read_command_line(std::span<const char* const> arguments) {
    for (const char* argument : arguments) {
        const std::string_view text(argument);
        if (text == "--help") return CommandLineRequest::kShowHelp;
        if (text == "--version") return CommandLineRequest::kShowVersion;
    }
    return CommandLineRequest::kRun;
}

void answer_request(CommandLineRequest request, std::FILE* out) {
    switch (request) {
        case CommandLineRequest::kShowHelp:
            std::fputs(kHelp, out);
            break;
        case CommandLineRequest::kShowVersion:
            std::fprintf(out, "keypiano %s\n", kProjectVersion);
            break;
        case CommandLineRequest::kRun:
            break;
    }
}

}  // namespace host
