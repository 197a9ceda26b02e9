// The root timeline frame by frame, definitions included, in tag order.
#include <gtest/gtest.h>

#include "tests/movie/piano/built_movie.h"

namespace piano_test {
namespace {

// Each tag becomes its describe() line, definitions included, so the order of defines and places
// is compared exactly.
std::vector<std::string> listing(const std::vector<const swf::Tag*>& frame) {
    std::vector<std::string> lines;
    for (const swf::Tag* tag : frame) lines.push_back(describe(*tag));
    return lines;
}

// Frame 1 defines each character just before its first placement. The bar, character 16, is named
// load1, which the frame 1 script addresses. Frame 2 holds only a script, and frame 3 holds
// nothing.
TEST(PianoRootTimeline, LoadingFramesPlaceTheLoadingScreenUnderTheCard) {
    auto frames = root_frames();
    ASSERT_EQ(frames.size(), 4u);
    const std::vector<std::string> frame1 = {
        "stream head2 0",
        "script",
        "define 1",
        "define 2",
        "define 4",
        "define 5",
        "place 1 char 5 (68.85, 50.2) scale 0.72171",
        "define 6",
        "define 7",
        "place 6 char 7 (135.15, 260.55) scale 1.85013 0.72171",
        "define 8",
        "place 8 char 8 (0, 0)",
        "define 9",
        "define 10",
        "define 11",
        "define 12",
        "define 13",
        "define 14",
        "define 15",
        "define 16",
        "place 9 char 16 (279.5, 167.15) scale 0.72171 name load1",
        "define 17",
        "define 18",
        "define 19",
        "define 20",
        "define 21",
        "place 14 char 21 (248.1, 153.6) scale 0.72171",
        "define 22",
        "define 23",
        "place 16 char 23 (288, 146.7)",
        "define 24",
        "place 19 char 24 (0, 0)",
    };
    EXPECT_EQ(listing(frames[0]), frame1);
    EXPECT_EQ(listing(frames[1]), std::vector<std::string>{"script"});
    EXPECT_EQ(listing(frames[2]), std::vector<std::string>{});
}

// Key clip ids in definition order (a to m, then z down to n) and their drawings' first id.
std::vector<std::string> keyboard_definitions() {
    // The list is ids 30 to 37, then four ids per key clip ending at the clip, then 142 and 143.
    // The first key gives 38, 39, 40, 41, and (141 - 41) / 4 + 1 = 26 clips.
    std::vector<std::string> lines;
    for (int id = 30; id <= 37; ++id) lines.push_back("define " + std::to_string(id));
    for (int clip = 41; clip <= 141; clip += 4) {
        for (int id = clip - 3; id <= clip; ++id) lines.push_back("define " + std::to_string(id));
    }
    lines.push_back("define 142");
    lines.push_back("define 143");
    return lines;
}

// Frame 4 removes six loading-screen depths, keeps depth 8 but swaps its character to 27, and
// builds the room. Character 143 is placed under the name qing, which the main script addresses.
TEST(PianoRootTimeline, PianoFrameReplacesTheLoadingScreenByTheRoom) {
    auto frames = root_frames();
    ASSERT_EQ(frames.size(), 4u);
    std::vector<std::string> frame4 = {
        "remove 1",
        "remove 6",
        "remove 9",
        "remove 14",
        "remove 16",
        "remove 19",
        "script",
        "define 27",
        "replace 8 char 27",
        "define 25",
        "place 1 char 25 (334.85, 288.6) scale 1.21683",
        "define 26",
        "place 5 char 26 (269.6, 20) scale 0.79999",
        "define 28",
        "place 218 char 28 (507.65, 180.8) scale " + scale(0.39529),
        "define 29",
        "place 221 char 29 (0, 0)",
        "place 431 char 28 (93.35, 170.5) scale " + scale(0.39529),
    };
    for (const std::string& line : keyboard_definitions()) frame4.push_back(line);
    frame4.push_back("place 432 char 143 (274.75, 212.8) scale 1.3596 name qing");
    frame4.push_back("define 144");
    frame4.push_back("place 504 char 144 (0, 0)");
    EXPECT_EQ(listing(frames[3]), frame4);
}

TEST(PianoRootTimeline, EndsWithTheFourthShowFrame) {
    const auto& tags = built_movie().tags;
    ASSERT_FALSE(tags.empty());
    // A trailing ShowFrame means no tags follow the fourth frame.
    EXPECT_TRUE(tags.back().is<swf::ShowFrame>());
}

}  // namespace
}  // namespace piano_test
