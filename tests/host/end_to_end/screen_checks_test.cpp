// The end-to-end tests' piano check, tried on the player's own pictures: it must see the piano
// frame and must not mistake the loading card or the error page for it.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPainter>
#include <QTest>

#include "platform/player/view/player_view.h"
#include "screen_checks.h"

namespace e2e {
namespace {

// The box is the main window's outer size; the top 40 pixels lie above the client area and the
// controls and status bar cover the edges, as on screen.
const QSize kBoxSize(655, 412);
const QRect kVisibleMovie(0, 40 + 24, 653, 387 - 24 - 40);

QImage picture_after(player::PlayerView& view, int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) QTest::qWait(20);
    return view.grab().toImage();
}

TEST(ScreenChecks, ThePianoCheckKnowsThePianoFromTheLoadingCardAndTheErrorPage) {
    player::PlayerView view;
    view.resize(kBoxSize);
    view.navigate(QStringLiteral(KEYPIANO_MOVIE_FILE));
    const QImage loading_card = view.grab().toImage();
    const QImage piano = picture_after(view, 3000);

    player::PlayerView broken;
    broken.resize(kBoxSize);
    broken.navigate(QStringLiteral("/nonexistent/1.swf"));
    const QImage error_page = picture_after(broken, 100);

    QImage blank(kBoxSize, QImage::Format_RGB32);
    blank.fill(Qt::white);

    EXPECT_TRUE(shows_piano(piano, kVisibleMovie));
    EXPECT_FALSE(shows_piano(loading_card, kVisibleMovie));
    EXPECT_FALSE(shows_piano(error_page, kVisibleMovie));
    EXPECT_FALSE(shows_piano(blank, kVisibleMovie));
    // The loading card is a picture too, not an empty one: the check tells them apart by content.
    EXPECT_GT(difference(loading_card, piano, kVisibleMovie).pixels, 1000);
}

void fill(QImage& image, const QRect& area, const QColor& colour) {
    QPainter painter(&image);
    painter.fillRect(area, colour);
}

TEST(ScreenChecks, TheDrawnAreaIsTheWindowsAndNotThePointer) {
    const QRgb background = 0xff204060;
    QImage screen(400, 300, QImage::Format_RGB32);
    screen.fill(background);
    EXPECT_TRUE(drawn_area(screen, background, 100).isNull()) << "an empty screen";

    // A window of two colours, one of them the background's in a corner, and a pointer.
    const QRect window(30, 40, 200, 150);
    fill(screen, window, Qt::lightGray);
    fill(screen, QRect(window.topLeft(), QSize(5, 5)), QColor::fromRgb(background));
    const QRect pointer(300, 200, 12, 19);
    fill(screen, pointer, Qt::white);
    EXPECT_EQ(drawn_area(screen, background, 100), window);
    // A pointer over the window's edge does not widen it.
    fill(screen, QRect(225, 100, 12, 19), Qt::black);
    EXPECT_EQ(drawn_area(screen, background, 100), window);
    // Two windows: the rectangle around both.
    const QRect second(250, 20, 120, 260);
    fill(screen, second, Qt::yellow);
    EXPECT_EQ(drawn_area(screen, background, 100), window.united(second));
}

}  // namespace
}  // namespace e2e
