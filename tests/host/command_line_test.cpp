// keypiano's command line: only --help and --version mean anything, the first one given wins;
// and what --help, the manual page and the README say of the program's features.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/command_line.h"
#include "host/main_window_layout.h"
#include "host_fixture.h"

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

namespace {

std::string help_text() {
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    host::answer_request(CommandLineRequest::kShowHelp, out, nullptr);
    std::fclose(out);
    std::string help(text, size);
    std::free(text);
    return help;
}

std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every menu item, the button and the keys the program offers, with the words it shows them with,
// are described in --help, the manual page and the README.
TEST(Documentation, NamesEveryFeatureAsTheProgramShowsIt) {
    HostFixture f;
    std::vector<std::string> names = {host::layout::kScoreButtonCaption, "F5", "F6", "Esc"};
    const auto add_items = [&](const std::vector<ui::MenuItem>& items, const auto& self) -> void {
        for (const ui::MenuItem& item : items) {
            QString text = item.text;
            text.remove(QChar(u'…'));
            if (!text.isEmpty()) names.push_back(text.toStdString());
            self(item.submenu, self);
        }
    };
    add_items(f.main->piano_menu_items(), add_items);
    f.main->recorder().toggle_recording();
    add_items(f.main->piano_menu_items(), add_items);  // 停止录音
    f.main->recorder().toggle_recording();
    f.scores.open();
    ASSERT_NE(f.scores.current(), nullptr);
    add_items(f.scores.current()->playing().menu_items(), add_items);
    add_items(f.scores.current()->practising().menu_items(), add_items);
    ASSERT_GE(names.size(), 12u);

    const struct {
        const char* name;
        std::string text;
    } documents[] = {
        {"--help", help_text()},
        {"keypiano(1)", file_text(KEYPIANO_SOURCE_DIR "/assets/man/keypiano.1.in")},
        {"README.md", file_text(KEYPIANO_SOURCE_DIR "/README.md")},
    };
    for (const auto& document : documents) {
        ASSERT_FALSE(document.text.empty()) << document.name;
        for (const std::string& name : names) {
            EXPECT_NE(document.text.find(name), std::string::npos)
                << document.name << " does not name " << name;
        }
        EXPECT_EQ(document.text.find("Score button"), std::string::npos) << document.name;
    }
}

}  // namespace
