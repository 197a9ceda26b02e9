// What the command-line tools share: --version, the exit codes, and the answer to an option or
// argument they do not take.
#pragma once

#include <string_view>

namespace tools {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // the file cannot be read, played or written
inline constexpr int kExitUsage = 2;    // the command line itself is wrong

// Prints "NAME VERSION" on stdout.
void print_version(std::string_view name);

// Prints "NAME: MESSAGE" and "Try 'NAME --help'." on stderr; returns kExitUsage.
int usage_error(std::string_view name, std::string_view message);

}  // namespace tools
