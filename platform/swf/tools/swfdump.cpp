// swfdump FILE: prints the header and every tag of a SWF file as a tree.
#include <cstdio>
#include <string>

#include "platform/swf/file_bytes.h"
#include "platform/swf/reader.h"
#include "platform/swf/tools/command_line.h"
#include "platform/swf/tools/dump.h"

namespace {

// The name is the prefix of every usage and error message and is what `--version` prints.
constexpr const char* kName = "swfdump";
constexpr const char* kHelp =
    "Usage: swfdump FILE\n"
    "Prints the header and every tag of the SWF movie FILE as a tree.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Exit status: 0 on success, 1 when FILE cannot be read as a movie, 2 for a wrong command "
    "line.\n";

}  // namespace

int main(int argc, char** argv) {
    std::string path;
    // Arguments are taken in order, so `--help` or `--version` takes effect only if no unknown
    // option or second file comes before it. A lone "-" has size 1, so it is taken as the file
    // path.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") {
            std::fputs(kHelp, stdout);
            return tools::kExitOk;
        }
        if (arg == "--version") {
            tools::print_version(kName);
            return tools::kExitOk;
        }
        if (arg.size() > 1 && arg[0] == '-') {
            return tools::usage_error(kName, "unknown option " + arg);
        }
        if (!path.empty()) return tools::usage_error(kName, "more than one file given");
        path = arg;
    }
    if (path.empty()) return tools::usage_error(kName, "no file given");

    // A read failure prints the read error's own message only. A parse failure below is printed
    // with the path after the program name.
    auto bytes = swf::read_file_bytes(path);
    if (!bytes.ok()) {
        std::fprintf(stderr, "%s: %s\n", kName, bytes.error().message.c_str());
        return tools::kExitFailure;
    }
    auto movie = swf::read_movie(*bytes);
    if (!movie.ok()) {
        std::fprintf(stderr, "%s: %s: %s\n", kName, path.c_str(), movie.error().describe().c_str());
        return tools::kExitFailure;
    }
    // The whole listing is built as one string before anything reaches stdout.
    std::fputs(swf::dump::describe_movie(*movie).c_str(), stdout);
    return tools::kExitOk;
}
