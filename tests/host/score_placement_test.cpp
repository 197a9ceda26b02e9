// The score window's place when a piece starts: off the keyboard, above it first, then below it,
// then beside the main window, always whole on the screen's available area.
#include <gtest/gtest.h>

#include <optional>

#include "host/score_placement.h"

namespace {

// Score window frame size used in every case. The placement gives only a top-left corner, so
// expected values such as 1024 - 382 and 1080 - 275 come from this size.
constexpr QSize kScoreFrame(382, 275);

// One scene. screen is the available area, and an empty expected means the window must not move.
struct PlacementCase {
    const char* name;
    QRect screen;
    QRect main_window;
    QRect keyboard;
    QPoint score_at;  // the score window frame's top-left before the move
    std::optional<QPoint> expected;
};

// QRect bottoms are y + h - 1. In the second case the frame's top is 146, so its bottom is 146 +
// 275 - 1 = 420, sharing row 420 with the keys. The answer 145 puts its bottom at 419. In "no room
// above", a frame above would need y = 200 - 275, which is off the screen. The keys' bottom row is
// 319, so the frame goes at 320.
const PlacementCase kCases[] = {
    {"clear of the keys: stays",
     {0, 0, 1024, 768},
     {183, 153, 657, 437},
     {200, 420, 620, 120},
     {0, 0},
     std::nullopt},
    {"touching the keys by one row: moves",
     {0, 0, 1024, 768},
     {183, 153, 657, 437},
     {200, 420, 620, 120},
     {321, 420 - 274},
     QPoint(321, 145)},
    {"centred over the keys: above them",
     {0, 0, 1024, 768},
     {183, 153, 657, 437},
     {200, 420, 620, 120},
     {321, 246},
     QPoint(321, 145)},
    {"no room above: below",
     {0, 0, 1024, 768},
     {183, 100, 657, 437},
     {200, 200, 620, 120},
     {321, 246},
     QPoint(321, 320)},
    {"a panel at the top leaves no room above: below",
     {0, 30, 1024, 738},
     {183, 153, 657, 437},
     {200, 300, 620, 120},
     {321, 246},
     QPoint(321, 420)},
    {"partly off the screen: pulled in",
     {0, 0, 1024, 768},
     {183, 153, 657, 437},
     {200, 420, 620, 120},
     {800, 400},
     QPoint(1024 - 382, 145)},
    {"neither above nor below: right of the main window",
     {0, 0, 1920, 1080},
     {300, 100, 400, 900},
     {320, 200, 360, 700},
     {310, 250},
     QPoint(700, 250)},
    {"no room on the right: left of the main window",
     {0, 0, 1024, 768},
     {400, 100, 500, 600},
     {420, 200, 460, 350},
     {450, 250},
     QPoint(18, 250)},
    {"beside, the row pulled onto the screen",
     {0, 0, 1920, 1080},
     {300, 100, 400, 900},
     {320, 200, 360, 700},
     {310, 880},
     QPoint(700, 1080 - 275)},
    {"nowhere to go: stays",
     {0, 0, 1024, 768},
     {183, 153, 657, 600},
     {200, 200, 620, 400},
     {321, 246},
     std::nullopt},
};

TEST(ScoreWindowPlace, KeepsTheKeyboardInSightWhereTheScreenHasRoom) {
    // SCOPED_TRACE adds the case name to any failure inside the loop.
    for (const PlacementCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const host::ScoreWindowScene scene{.screen = c.screen,
                                           .main_window = c.main_window,
                                           .keyboard = c.keyboard,
                                           .score_window = QRect(c.score_at, kScoreFrame)};
        const std::optional<QPoint> place = host::score_window_place(scene);
        EXPECT_EQ(place, c.expected);
        // Whenever a place is returned, the moved frame must lie wholly on the screen and clear of
        // the keys, whatever its exact value.
        if (place) {
            const QRect moved(*place, kScoreFrame);
            EXPECT_TRUE(c.screen.contains(moved));
            EXPECT_FALSE(moved.intersects(c.keyboard));
        }
    }
}

}  // namespace
