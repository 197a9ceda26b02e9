// The program on an English desktop under openbox: the English caption, and the English key
// legend whole in the status bar of the window at its normal size.
#include <gtest/gtest.h>

#include <QThread>

#include "desktop.h"
#include "program_runner.h"
#include "screen_checks.h"

namespace e2e {
namespace {

constexpr int kStatusBarHeight = 20;
constexpr int kInkGrey = 80;     // text is black; the pane's border and the face are lighter
constexpr int kLegendRoom = 20;  // pixels the text leaves free before the bar's right edge

// The columns of `area` that hold text ink: the leftmost and rightmost, and the ink's pixels.
struct Ink {
    int left = -1, right = -1, pixels = 0;
};
Ink ink_in(const QImage& image, const QRect& area) {
    Ink ink;
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if (qGray(image.pixel(x, y)) >= kInkGrey) continue;
            ++ink.pixels;
            if (ink.left < 0) ink.left = x;
            ink.right = x;
        }
    }
    return ink;
}

TEST(EnglishDesktop, ShowsTheEnglishCaptionAndTheWholeLegend) {
    VirtualDesktop desktop;
    const QString failure = desktop.start();
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    ProgramRunner program(desktop);
    program.set_variable(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    ASSERT_TRUE(program.start().isEmpty());
    const QString caption = QStringLiteral("Press letter keys to play notes, or click the keys");
    const std::optional<ShownWindow> main = program.wait_for_main_window(kAppearLimitMs, caption);
    ASSERT_TRUE(main.has_value()) << "no window titled \"" << caption.toStdString()
                                  << "\": " << program.errors().toStdString();
    EXPECT_EQ(main->outer().size(), QSize(655, 412));
    ASSERT_TRUE(
        wait_for([&] { return shows_piano(desktop.screen(), movie_area(*main)); }, kPianoLimitMs))
        << "the piano never showed: " << program.errors().toStdString();

    // The legend's line inside the status bar, below the pane's top border and above its bottom.
    const QRect client = main->client;
    const QRect legend_line(client.left() + 4, client.bottom() - kStatusBarHeight + 4,
                            client.width() - 4, kStatusBarHeight - 6);
    const Ink ink = ink_in(desktop.screen(), legend_line);
    EXPECT_GT(ink.pixels, 300) << "no legend in the status bar";
    EXPECT_LT(ink.left, legend_line.left() + 10) << "the legend does not start at the left";
    // A text too long for the bar would be cut at the pane's right edge, its ink running there.
    EXPECT_LT(ink.right, client.right() - kLegendRoom)
        << "the legend runs to x " << ink.right << " of a bar ending at " << client.right();
    desktop.close_through_window_manager(main->id);
    EXPECT_EQ(program.wait_for_exit(5000), 0);
}

}  // namespace
}  // namespace e2e
