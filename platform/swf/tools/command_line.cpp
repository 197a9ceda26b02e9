// The tools' shared command-line answers.
#include "platform/swf/tools/command_line.h"

#include <cstdio>

#include "project_version.h"

namespace tools {

// The view need not be null-terminated, so it is printed with %.*s and an explicit length.
void print_version(std::string_view name) {
    std::printf("%.*s %s\n", int(name.size()), name.data(), kProjectVersion);
}

// Returns kExitUsage so that a tool can end its argument handling with return usage_error(...).
int usage_error(std::string_view name, std::string_view message) {
    std::fprintf(stderr, "%.*s: %.*s\nTry '%.*s --help'.\n", int(name.size()), name.data(),
                 int(message.size()), message.data(), int(name.size()), name.data());
    return kExitUsage;
}

}  // namespace tools
