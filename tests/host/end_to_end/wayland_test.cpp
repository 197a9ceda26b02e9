// The program on a Wayland compositor (weston, shown on a virtual X screen), run natively through
// Qt's Wayland platform as on a Wayland desktop: the windows' outer sizes count Qt's own window
// decoration as they count the window manager's frame on X11 and a key plays; the score window
// opens and closing the main window opens the sponsor once. A Wayland client cannot read where its
// windows are, nor can the test ask the compositor: windows are found as the pixels that are not
// the compositor's background.
#include <gtest/gtest.h>

#include <QThread>

#include "desktop.h"
#include "program_runner.h"
#include "screen_checks.h"

namespace e2e {
namespace {

// Rows and columns of a window are longer than the mouse pointer weston draws.
constexpr int kWindowRun = 100;
// Qt's decoration: a border of 3 pixels and a title bar of 30, its close button 16 pixels left of
// the right edge.
const QMargins kDecoration(3, 30, 3, 3);
const QPoint kCloseButtonFromTopRight(-16, 15);
const QRgb kScoreBoxColour = qRgb(216, 216, 0);

int pixels_of_colour(const QImage& image, QRgb colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) count += (image.pixel(x, y) | 0xff000000) == colour;
    }
    return count;
}

class Wayland : public ::testing::Test {
  protected:
    // Starts weston and the program and waits for the main window with the piano: `first_` is
    // the window's outer rectangle when it was first seen.
    void SetUp() override {
        const QString failure = desktop_.start();
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        ASSERT_TRUE(program_.start().isEmpty());
        ASSERT_TRUE(wait_for(
            [&] {
                first_ = drawn_area(desktop_.screen(), kWestonBackground, kWindowRun);
                return !first_.isNull() || program_.process().state() != QProcess::Running;
            },
            kAppearLimitMs))
            << "no window appeared: " << program_.errors().toStdString();
        ASSERT_FALSE(first_.isNull()) << "the program ended: " << program_.errors().toStdString();
        main_ = ShownWindow{
            .id = {}, .client = first_.marginsRemoved(kDecoration), .frame = kDecoration};
        ASSERT_TRUE(wait_for([&] { return shows_piano(desktop_.screen(), movie_area(main_)); },
                             kPianoLimitMs))
            << "the piano never showed: " << program_.errors().toStdString();
    }

    VirtualDesktop desktop_{Compositor::kWeston};
    ProgramRunner program_{desktop_};
    QRect first_;
    ShownWindow main_;
};

TEST_F(Wayland, TheMainWindowKeepsItsOuterSizeUnderQtsDecorationAndAKeyPlays) {
    // The first sight of the window already has its outer size, decoration included.
    EXPECT_EQ(first_.size(), QSize(655, 412))
        << "the main window appeared " << first_.width() << 'x' << first_.height() << " outer";
    EXPECT_EQ(drawn_area(desktop_.screen(), kWestonBackground, kWindowRun), first_)
        << "the window changed size or place after it appeared";

    // Weston gives the keyboard to the new window.
    QImage idle;
    wait_for(
        [&] {
            idle = desktop_.screen();
            QThread::msleep(300);
            return difference(idle, desktop_.screen(), movie_area(main_)).pixels == 0;
        },
        5000);
    desktop_.key_down(QStringLiteral("h"));
    Difference pressed;
    EXPECT_TRUE(wait_for(
        [&] {
            pressed = difference(idle, desktop_.screen(), movie_area(main_));
            return pressed.pixels > 20;
        },
        5000))
        << "holding H changed nothing in the picture";
    EXPECT_LT(pressed.bounds.width(), movie_area(main_).width() / 8) << "more than one key moved";
    desktop_.key_up(QStringLiteral("h"));
    EXPECT_TRUE(wait_for(
        [&] { return difference(idle, desktop_.screen(), movie_area(main_)).pixels == 0; }, 5000))
        << "releasing H did not bring back the idle piano";
}

TEST_F(Wayland, TheScoreWindowOpensAndClosingOpensTheSponsorOnce) {
    // The score button (client 176, 0, 56 by 18) opens the score window.
    desktop_.click(main_.client.topLeft() + QPoint(176 + 28, 9));
    ASSERT_TRUE(
        wait_for([&] { return pixels_of_colour(desktop_.screen(), kScoreBoxColour) > 10000; },
                 kAppearLimitMs))
        << "the score window never appeared";

    // Closing the main window through its decoration leaves the score window alone on screen.
    desktop_.click(QPoint(first_.right(), first_.top()) + kCloseButtonFromTopRight);
    QRect score;
    EXPECT_TRUE(wait_for(
        [&] {
            score = drawn_area(desktop_.screen(), kWestonBackground, kWindowRun);
            return score.size() == QSize(380, 250);
        },
        5000))
        << "after the main window closed, windows cover " << score.width() << 'x' << score.height();
    EXPECT_EQ(program_.process().state(), QProcess::Running) << "the score window keeps it running";
    EXPECT_EQ(program_.opened_addresses(),
              QStringList{QStringLiteral("http://orvelle-art.example")});

    // Esc in the score window closes it, the last window: the program ends with 0.
    desktop_.click(score.center());
    desktop_.key_down(QStringLiteral("Escape"));
    desktop_.key_up(QStringLiteral("Escape"));
    const std::optional<int> exit_code = program_.wait_for_exit(5000);
    ASSERT_TRUE(exit_code.has_value())
        << "the program did not end: " << program_.errors().toStdString();
    EXPECT_EQ(*exit_code, 0);
    EXPECT_EQ(program_.opened_addresses().size(), 1) << "the sponsor opened more than once";
}

}  // namespace
}  // namespace e2e
