// The score window steps off the piano's keys when a piece starts over them, once: it stays where
// it was put, and where the user put it afterwards.
#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <optional>

#include "host/embedded_data.h"
#include "host/main_window.h"
#include "host/piano_marks.h"
#include "host/score_window.h"
#include "tests/host/host_fixture.h"
#include "tests/host/support/piano_windows.h"

namespace {

struct PianoAndScore : PianoWindows {
    PianoAndScore() : PianoWindows(QString::fromUtf8("曲\nobob")) { scores.open(); }
    QWidget* score() { return scores.current()->window().widget(); }
    // Puts the score window's frame over the middle of the keys, as a user might.
    void put_over(const QRect& keys) {
        score()->move(keys.center() - QPoint(score()->frameGeometry().width() / 2, 10));
    }
};

TEST(ScoreWindowMoves, OffTheKeysWhenAPieceStartsAndNotAfterTheUserMovedIt) {
    PianoAndScore fixture;
    const std::optional<QRect> keys = host::keys_on_screen(fixture.main->browser());
    ASSERT_TRUE(keys.has_value());
    QWidget* score = fixture.score();
    host::ScoreWindow& window = *fixture.scores.current();

    fixture.put_over(*keys);
    ASSERT_TRUE(score->frameGeometry().intersects(*keys));
    window.practising().start();
    ASSERT_TRUE(window.practising().is_practising());
    EXPECT_FALSE(score->frameGeometry().intersects(*keys)) << "a practice left the keys covered";
    const QPoint placed = score->pos();
    window.practising().stop();

    // Clear of the keys, it stays put when a piece plays.
    window.playing().play_at_caret();
    ASSERT_TRUE(window.playing().is_playing());
    EXPECT_EQ(score->pos(), placed);
    window.playing().stop();

    // Put back over the keys by the user, it stays there.
    fixture.put_over(*keys);
    window.playing().play_at_caret();
    EXPECT_TRUE(score->frameGeometry().intersects(*keys)) << "the user's place was overruled";
    window.playing().stop();
    window.practising().start();
    EXPECT_TRUE(score->frameGeometry().intersects(*keys)) << "the user's place was overruled";
    window.practising().stop();
}

TEST(ScoreWindowMoves, APieceThatPlaysMovesAWindowThatCoversTheKeys) {
    PianoAndScore fixture;
    const std::optional<QRect> keys = host::keys_on_screen(fixture.main->browser());
    ASSERT_TRUE(keys.has_value());
    fixture.put_over(*keys);
    fixture.scores.current()->playing().play_at_caret();
    EXPECT_FALSE(fixture.score()->frameGeometry().intersects(*keys));
    fixture.scores.current()->playing().stop();
}

}  // namespace
