// keypiano's command line: only --help and --version mean anything, the first one given wins.
#include <gtest/gtest.h>

#include <vector>

#include "host/command_line.h"

namespace {

using host::CommandLineRequest;

TEST(CommandLine, OnlyHelpAndVersionAreRequestsAndTheFirstWins) {
    const struct {
        std::vector<const char*> arguments;
        CommandLineRequest request;
    } cases[] = {
        {{}, CommandLineRequest::kRun},
        {{"--help"}, CommandLineRequest::kShowHelp},
        {{"--version"}, CommandLineRequest::kShowVersion},
        {{"song.txt", "--version"}, CommandLineRequest::kShowVersion},
        {{"--version", "--help"}, CommandLineRequest::kShowVersion},
        {{"--help", "--version"}, CommandLineRequest::kShowHelp},
        // Everything else is ignored, including look-alikes.
        {{"-h", "-v", "--helpme", "--Version", "help"}, CommandLineRequest::kRun},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(host::read_command_line(c.arguments), c.request)
            << (c.arguments.empty() ? "(none)" : c.arguments.front());
    }
}

}  // namespace
