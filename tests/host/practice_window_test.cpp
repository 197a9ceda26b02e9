// Practising in the score window: F6 and the menu start and stop a take, the score window's letter
// keys play the piano and are judged, the next letter is marked, the title counts, and a summary
// ends the take.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <memory>

#include "host/main_window.h"
#include "host/score_window.h"
#include "tests/host/host_fixture.h"

namespace {

using Kind = ui::PlayerInput::Kind;

// Opens a score window on a text of two pieces, 曲一 with steps abc and 曲二 with (aq)b-c, and waits
// until it is the active window so that simulated keys reach it. The main window is built in the
// constructor body, after scores, movie and the temporary data folder exist.
struct PracticeFixture : ProgramScratch {
    QTemporaryDir data;
    host::ScoreWindows scores{session, QString::fromUtf8("曲一\nabc\n\n曲二\n(aq)b-c"), QIcon(),
                              choices.store, data.path()};
    std::vector<std::uint8_t> movie = sample_movie();
    std::unique_ptr<host::MainWindow> main;
    host::ScoreWindow* window = nullptr;

    PracticeFixture() {
        main = std::make_unique<host::MainWindow>(session, scores, movie, QIcon(), choices.store);
        scores.open();
        window = scores.current();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window->window().widget()));
    }
    QPlainTextEdit* editor() const { return window->edit_box().editor(); }
    QString title() const { return window->window().caption(); }
    // Only lowercase a to z map correctly, by offset from Qt::Key_A; the keys go to the editor,
    // where a player would type.
    void type(const char* letters) const {
        for (const char* c = letters; *c != 0; ++c) {
            QTest::keyClick(editor(), Qt::Key(Qt::Key_A + (*c - 'a')));
        }
    }
    // Where the next-letter mark stands, or -1 when there is none.
    int mark() const {
        const auto marks = editor()->extraSelections();
        return marks.isEmpty() ? -1 : marks.front().cursor.selectionStart();
    }
    int at(const char* text) const { return window->edit_box().text().indexOf(text); }
    // The recorder stores key codes as uppercase letters; this turns each key-down back into its
    // lowercase letter, so key releases and other events are left out.
    std::string keys_reaching_piano() const {
        std::string keys;
        for (const ui::TimedInput& event : main->recorder().recording().events()) {
            if (event.input.kind == Kind::KeyDown) keys += char(event.input.key_code - 'A' + 'a');
        }
        return keys;
    }
    // The keys the piano marks, and whether the first mark is lit green, red or neither.
    std::string marked() const {
        std::string text;
        for (const ui::Mark& mark : main->piano_marks().marks()) {
            if (mark.outline.alpha() == 0) continue;  // a key's letter, not a practice's mark
            text += mark.path;
            if (mark.outline.green() > 2 * mark.outline.red()) text += " green";
            if (mark.outline.red() > 2 * mark.outline.green()) text += " red";
        }
        return text;
    }
    QString summary_text() const {
        QDialog* dialog = window->practising().summary_dialog();
        auto* label = dialog ? dialog->findChild<QLabel*>("practice_summary_text") : nullptr;
        return label ? label->text() : QString();
    }
};

// Recording is on from before F6 so the keys typed during the take can be checked at the end. The
// title shows the steps done, the step total and the wrong keys.
TEST(PractiseInScoreWindow, F6JudgesTheScoreWindowsKeysMarksTheNextLetterAndSummarises) {
    PracticeFixture fixture;
    host::PiecePractising& practising = fixture.window->practising();
    fixture.main->recorder().toggle_recording();
    QTest::keyClick(fixture.window->window().widget(), Qt::Key_F6);
    ASSERT_TRUE(practising.is_practising());
    EXPECT_EQ(fixture.title(), "练习：0 / 3　错误 0");
    EXPECT_EQ(fixture.mark(), fixture.at("abc"));
    EXPECT_EQ(fixture.marked(), "qing.a");

    fixture.type("x");  // wrong: counted, and the take waits
    EXPECT_EQ(fixture.title(), "练习：0 / 3　错误 1");
    EXPECT_EQ(fixture.mark(), fixture.at("abc"));
    // The red lights the piano key that is awaited, a, not the wrong x.
    EXPECT_EQ(fixture.marked(), "qing.a red");
    QTRY_COMPARE(fixture.marked(), "qing.a");  // only for a moment
    fixture.type("ab");
    EXPECT_EQ(fixture.title(), "练习：2 / 3　错误 1");
    EXPECT_EQ(fixture.mark(), fixture.at("abc") + 2);
    // After ab the mark moves two letters on, to c, and the piano's mark for c shows green after
    // right keys.
    EXPECT_EQ(fixture.marked(), "qing.c green");
    EXPECT_EQ(fixture.editor()->toPlainText(), QString::fromUtf8("曲一\nabc\n\n曲二\n(aq)b-c"))
        << "the text stays as it was";

    // The last right key ends the take: marks and title are cleared and the summary opens. With 3
    // right and 1 wrong the accuracy is 75%, the first best stored for this piece.
    fixture.type("c");
    EXPECT_FALSE(practising.is_practising());
    EXPECT_EQ(fixture.mark(), -1);
    EXPECT_EQ(fixture.marked(), "");
    EXPECT_EQ(fixture.title(), "");
    ASSERT_NE(practising.summary_dialog(), nullptr);
    EXPECT_TRUE(practising.summary_dialog()->isVisible());
    EXPECT_TRUE(fixture.summary_text().startsWith("正确 3，错误 1\n用时 "))
        << fixture.summary_text().toStdString();
    EXPECT_TRUE(fixture.summary_text().contains("新的个人最佳：准确率 75%"))
        << fixture.summary_text().toStdString();
    fixture.main->recorder().toggle_recording();
    EXPECT_EQ(fixture.keys_reaching_piano(), "xabc") << "the score window's keys play the piano";

    // The same piece again, worse: the best so far is shown, not replaced.
    QTest::keyClick(fixture.window->window().widget(), Qt::Key_F6);
    // xxabc gives 3 right of 5 judged, 60%, below the stored 75%, so the summary shows the old
    // best without the word for new.
    fixture.type("xxabc");
    EXPECT_TRUE(fixture.summary_text().contains("个人最佳：准确率 75%"))
        << fixture.summary_text().toStdString();
    EXPECT_FALSE(fixture.summary_text().contains("新的"));
}

// Each way of stopping is tried in turn: Esc in the editor, a second F6, the menu's stop item and
// closing the window. Menu item 2 is enabled only while a take runs.
TEST(PractiseInScoreWindow, EscF6TheMenuAndClosingStopAndPlayingExcludesPractising) {
    PracticeFixture fixture;
    host::PiecePractising& practising = fixture.window->practising();
    QWidget* widget = fixture.window->window().widget();

    QTest::keyClick(widget, Qt::Key_F6);
    ASSERT_TRUE(practising.is_practising());
    QTest::keyClick(fixture.editor(), Qt::Key_Escape);
    EXPECT_FALSE(practising.is_practising());
    EXPECT_NE(fixture.scores.current(), nullptr) << "Esc stops the practice, not the window";

    QTest::keyClick(widget, Qt::Key_F6);
    QTest::keyClick(widget, Qt::Key_F6);
    EXPECT_FALSE(practising.is_practising()) << "F6 again stops";

    std::vector<ui::MenuItem> items = practising.menu_items();
    ASSERT_GE(items.size(), 4u);
    EXPECT_EQ(items[0].text, "练习这首曲子");
    EXPECT_EQ(items[2].text, "停止练习");
    EXPECT_FALSE(items[2].enabled);
    items[0].action();
    EXPECT_TRUE(practising.menu_items()[2].enabled);
    practising.menu_items()[2].action();
    EXPECT_FALSE(practising.is_practising());

    QTest::keyClick(widget, Qt::Key_F6);
    // F5 starts playing the piece, which ends the take; F6 then starts a take again, which stops
    // the playing, so the two never run together.
    QTest::keyClick(widget, Qt::Key_F5);
    EXPECT_TRUE(fixture.window->playing().is_playing());
    EXPECT_FALSE(practising.is_practising()) << "playing stops the practice";
    QTest::keyClick(widget, Qt::Key_F6);
    EXPECT_TRUE(practising.is_practising());
    EXPECT_FALSE(fixture.window->playing().is_playing()) << "practising stops the piece";

    // The first Esc stops the take; only the second, with no take running, closes the window.
    QTest::keyClick(fixture.editor(), Qt::Key_Escape);
    QTest::keyClick(fixture.editor(), Qt::Key_Escape);
    EXPECT_EQ(fixture.scores.current(), nullptr) << "without a practice Esc closes as before";

    fixture.scores.open();
    host::ScoreWindow& again = *fixture.scores.current();
    again.practising().start();
    ASSERT_TRUE(again.practising().is_practising());
    // Closing the window while a take runs closes it just as without one.
    again.window().request_close();
    EXPECT_EQ(fixture.scores.current(), nullptr);
}

// Selecting the three letters of b-c gives two key steps, since the hold asks for no key, so the
// take runs on a passage of 2 and marks b first.
TEST(PractiseInScoreWindow, ASelectedPassageIsPractisedAloneAndAgain) {
    PracticeFixture fixture;
    host::PiecePractising& practising = fixture.window->practising();
    fixture.window->edit_box().select(std::size_t(fixture.at("b-c")), 3);
    QTest::keyClick(fixture.window->window().widget(), Qt::Key_F6);
    ASSERT_TRUE(practising.is_practising());
    EXPECT_EQ(practising.take()->step_count(), 2u);
    EXPECT_EQ(fixture.mark(), fixture.at("b-c"));
    fixture.type("bc");
    ASSERT_NE(practising.summary_dialog(), nullptr);
    EXPECT_TRUE(fixture.summary_text().startsWith("正确 2，错误 0"));

    auto* again = practising.summary_dialog()->findChild<QPushButton*>("practice_again");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->text(), "再来一次");
    // The again button starts a new take on the same two steps and puts the mark back on b.
    again->click();
    ASSERT_TRUE(practising.is_practising());
    EXPECT_EQ(practising.take()->step_count(), 2u);
    EXPECT_EQ(fixture.mark(), fixture.at("b-c"));

    // A loop goes on after its last step, counting the passes.
    practising.stop();
    // The selection is set again before the loop starts, so the loop runs on b-c as well.
    fixture.window->edit_box().select(std::size_t(fixture.at("b-c")), 3);
    practising.start(host::PiecePractising::Repeat::kLoop);
    // b and c complete pass 1, and the second b is step 1 of pass 2, which the title reports.
    fixture.type("bcb");
    EXPECT_TRUE(practising.is_practising());
    EXPECT_EQ(fixture.title(), "练习：1 / 2　错误 0　第 2 遍");
    // Stopped, it sums up the passes so far, and sets no best.
    QTest::keyClick(fixture.editor(), Qt::Key_Escape);
    EXPECT_FALSE(practising.is_practising());
    ASSERT_NE(practising.summary_dialog(), nullptr);
    EXPECT_TRUE(fixture.summary_text().startsWith("正确 3，错误 0\n"))
        << fixture.summary_text().toStdString();
    // The 3 right keys are b, c and the second b, taken across both passes.
    EXPECT_FALSE(fixture.summary_text().contains("个人最佳"));
}

// The mode, metronome and tempo are chosen through the fourth menu item by submenu index; the
// in-time mode and the tempo index are stored in the settings, while playing keeps its own tempo.
// Nothing is typed, so every step of the three-step piece ends missed.
TEST(PractiseInScoreWindow, InTimeAPieceLeftUnplayedEndsWithEveryStepMissed) {
    PracticeFixture fixture;
    host::PiecePractising& practising = fixture.window->practising();
    std::vector<ui::MenuItem> items = practising.menu_items();
    ASSERT_EQ(items[3].text, "练习方式");
    ASSERT_EQ(items[3].submenu[1].text, "按节拍");
    items[3].submenu[1].action();
    EXPECT_EQ(practising.mode(), practice::Mode::kInTime);
    EXPECT_EQ(fixture.choices.store.practice_mode(), settings::PracticeMode::kInTime);
    ASSERT_EQ(items[3].submenu[4].text, "节拍器");
    items[3].submenu[4].action();
    std::vector<bool> clicks;  // accented or not, in order
    practising.on_click([&clicks](bool accented) { clicks.push_back(accented); });
    ASSERT_EQ(items[3].submenu[9].text, "快速");
    items[3].submenu[9].action();  // 0.32 s a beat
    EXPECT_EQ(fixture.choices.store.practice_tempo(), 2u) << "remembered";
    EXPECT_EQ(fixture.window->playing().tempo(), score::kDefaultTempo) << "playing's own";
    QTest::keyClick(fixture.window->window().widget(), Qt::Key_F6);
    ASSERT_TRUE(practising.is_practising());
    EXPECT_DOUBLE_EQ(practising.take()->beat_seconds(), 0.32);
    // Count-in of four beats, three steps and half a beat's window: about 2.4 s.
    QTRY_VERIFY_WITH_TIMEOUT(practising.summary_dialog() != nullptr, 10000);
    // The count-in's four beats and the piece's three, the first of each bar accented; a tick
    // the machine delays past a beat may merge two beats into one click.
    ASSERT_GE(clicks.size(), 6u);
    // With one merged tick allowed, 6 or 7 clicks are accepted; exactly two are accented, one for
    // each bar start.
    EXPECT_LE(clicks.size(), 7u);
    EXPECT_TRUE(clicks.front());
    EXPECT_EQ(std::count(clicks.begin(), clicks.end(), true), 2);
    // No key was pressed, so there are no wrong keys and all three steps are missed.
    EXPECT_TRUE(fixture.summary_text().contains("错误 0，漏弹 3"))
        << fixture.summary_text().toStdString();
}

}  // namespace
