// The data files: typed cells, and clear errors naming the file and line for bad input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "movie/formats/table.h"
#include "movie/piano/key_table.h"
#include "movie/piano/timeline.h"

namespace piano {
namespace {

using formats::Table;
using formats::TableRow;

TEST(PianoDataFiles, CellsReadAsTheirTypes) {
    auto table = Table::parse(
        "# comment\nname\tvalue\tedge\tcolour\n"
        "a\t-1.25\t-3.5..2\t#336699\n"
        "b\t7\t0..0\t#11223344\n",
        "cells.tsv");
    ASSERT_TRUE(table.ok()) << table.error().describe();
    ASSERT_EQ(table->rows().size(), 2u);
    const TableRow& a = table->rows()[0];
    EXPECT_EQ(a.line(), 3);
    // Cells are read by column name from the header, and each typed read returns a result that may
    // carry an error.
    EXPECT_DOUBLE_EQ(a.number("value").value(), -1.25);
    // A range cell is written as "low..high" and reads as a pair. Its low end may be negative, as
    // -3.5 here.
    EXPECT_EQ(a.range("edge").value(), (std::pair<double, double>{-3.5, 2}));
    // Six hex digits give an opaque colour with alpha 255. Eight digits, as in row b, take the
    // last pair as alpha.
    EXPECT_EQ(formats::colour(a, "colour").value(), (swf::Rgba{0x33, 0x66, 0x99, 255}));
    const TableRow& b = table->rows()[1];
    // integer() takes an inclusive lower and upper bound; 7 lies inside 0..10.
    EXPECT_EQ(b.integer("value", 0, 10).value(), 7);
    EXPECT_EQ(formats::colour(b, "colour").value(), (swf::Rgba{0x11, 0x22, 0x33, 0x44}));
}

// The expected text only needs to appear somewhere in the message, so one case can check just the
// tail of it.
struct BadCell {
    const char* text;
    const char* expected;  // part of the message
};

TEST(PianoDataFiles, BadCellsNameTheFileLineAndColumn) {
    // The last two cases fail in parse itself. The first three parse, and only fail when the
    // "value" cell is read as a number.
    const BadCell cases[] = {
        {"name\tvalue\nx\t1.5.2\n", "bad.tsv:2: column 'value': '1.5.2' is not a number"},
        {"name\tvalue\nx\t\n", "bad.tsv:2: column 'value': '' is not a number"},
        {"name\tvalue\nx\tnan\n", "is not a number"},
        {"name\tvalue\nx\t1\t2\n", "bad.tsv:2: expected 2 cells, found 3"},
        {"# only a comment\n", "bad.tsv: no header row"},
    };
    // Each case is traced with its input text, so a failure shows which case broke.
    for (const BadCell& bad : cases) {
        SCOPED_TRACE(bad.text);
        auto table = Table::parse(bad.text, "bad.tsv");
        std::string message;
        // A table that fails to parse gives its own error. Otherwise the message comes from
        // reading the first row's "value" as a number, which must fail.
        if (!table.ok()) {
            message = table.error().message;
        } else {
            ASSERT_FALSE(table->rows().empty());
            auto value = table->rows()[0].number("value");
            ASSERT_FALSE(value.ok());
            message = value.error().message;
        }
        EXPECT_NE(message.find(bad.expected), std::string::npos) << message;
    }
    // This one row breaks four readers at once: a reversed range, a colour with five hex digits,
    // 300 for an integer limited to 0..255, and a column absent from the header.
    auto table = Table::parse("name\tedge\tcolour\tn\nx\t3..1\t#12345\t300\n", "bad.tsv");
    ASSERT_TRUE(table.ok());
    const TableRow& row = table->rows()[0];
    EXPECT_NE(row.range("edge").error().message.find("runs backwards"), std::string::npos);
    EXPECT_NE(formats::colour(row, "colour").error().message.find("is not a colour"),
              std::string::npos);
    EXPECT_NE(row.integer("n", 0, 255).error().message.find("outside 0..255"), std::string::npos);
    EXPECT_NE(row.text("missing").error().message.find("no column 'missing'"), std::string::npos);
}

// A copy of the real keyboard data with one file replaced.
class BrokenKeyboard : public ::testing::Test {
  protected:
    // Each test gets its own copy under the build tree, named after the test. Removing the folder
    // first drops whatever an earlier run left there, so every test starts from the unedited asset
    // files.
    void SetUp() override {
        dir_ = std::filesystem::path(KEYPIANO_BINARY_DIR) / "tests" / "movie" / "broken_keyboard" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        std::filesystem::copy(KEYPIANO_SOURCE_DIR "/assets/keyboard", dir_,
                              std::filesystem::copy_options::recursive);
    }
    // Replaces the first occurrence of `from` in `file` by `to`.
    void edit(const std::string& file, const std::string& from, const std::string& to) {
        std::ifstream in(dir_ / file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto at = text.find(from);
        // A `from` text that is not in the file fails the test here rather than editing nothing.
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        // A temporary stream opened with trunc rewrites the whole file with the edited text.
        std::ofstream(dir_ / file, std::ios::trunc) << text;
    }
    // Each call loads the keyboard folder again. A load that succeeds gives "loaded", which
    // contains none of the expected messages, so the find in the test fails.
    std::string load_error() {
        auto keyboard = load_keyboard(dir_);
        return keyboard.ok() ? "loaded" : keyboard.error().message;
    }
    std::filesystem::path dir_;
};

TEST_F(BrokenKeyboard, RealDataLoads) {
    auto keyboard = load_keyboard(dir_);
    ASSERT_TRUE(keyboard.ok()) << keyboard.error().describe();
    // Keys are stored in letter order, so index 13 is 'n'. Key m has no side corner on its up
    // look; key z has one.
    EXPECT_EQ(keyboard->keys.size(), 26u);
    EXPECT_EQ(keyboard->keys[13].letter, 'n');
    EXPECT_FALSE(keyboard->keys[12].up.corners.side_corner);  // m
    ASSERT_TRUE(keyboard->keys[25].up.corners.side_corner);   // z
    EXPECT_DOUBLE_EQ(keyboard->keys[25].up.corners.side_corner->x, -28.8);
}

TEST_F(BrokenKeyboard, KeysOutOfOrder) {
    edit("keys.tsv", "\nb\t45", "\nc\t45");
    EXPECT_NE(load_error().find("keys.tsv:7: expected key 'b', found 'c'"), std::string::npos)
        << load_error();
}

TEST_F(BrokenKeyboard, IdUsedTwice) {
    // The first tab-bounded 42 becomes 38, so the id 38 appears twice.
    edit("keys.tsv", "\t42\t", "\t38\t");
    EXPECT_NE(load_error().find("character id 38 is used twice"), std::string::npos)
        << load_error();
}

TEST_F(BrokenKeyboard, BadCorner) {
    // A range written high-to-low must fail with the file name and "runs backwards".
    edit("corners.tsv", "10.95..29.2", "29.2..10.95");
    EXPECT_NE(load_error().find("corners.tsv"), std::string::npos) << load_error();
    EXPECT_NE(load_error().find("runs backwards"), std::string::npos) << load_error();
}

TEST_F(BrokenKeyboard, UnknownPalette) {
    edit("key_colours.tsv", "light_front_bright", "light_front_brite");
    EXPECT_NE(load_error().find("no palette 'light_front_brite'"), std::string::npos)
        << load_error();
}

TEST_F(BrokenKeyboard, MissingFile) {
    std::filesystem::remove(dir_ / "palettes.tsv");
    EXPECT_NE(load_error().find("cannot open"), std::string::npos) << load_error();
}

// Clip 9 declares two frames, but its morph step spans frames 1..3. Loading must refuse the step
// that reaches frame 3. A "-" marks an empty cell.
TEST(PianoDataFiles, TimelineStepsBeyondTheLastFrameAreRefused) {
    const std::filesystem::path file =
        std::filesystem::path(KEYPIANO_BINARY_DIR) / "tests" / "movie" / "timelines_too_long.tsv";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::trunc)
        << "clip\tframe\taction\tdepth\tcharacter\ttx\tty\tsx\tsy\tname\tclip_depth\tratio\n"
           "9\t2\tframes\t-\t-\t-\t-\t-\t-\t-\t-\t-\n"
           "9\t1..3\tmorph\t2\t-\t-\t-\t-\t-\t-\t-\t-\n";
    auto layouts = load_timelines(file);
    ASSERT_FALSE(layouts.ok());
    EXPECT_NE(layouts.error().message.find("clip 9 has a step in frame 3 of 2"), std::string::npos)
        << layouts.error().message;
}

}  // namespace
}  // namespace piano
