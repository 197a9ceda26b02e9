// The score window: one at most, no owner, fill rule, Esc, read-only text, the embedded score text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include "host/embedded_data.h"
#include "host_fixture.h"
#include "platform/ui/event_pump.h"

namespace {

// Reads a file from the tests' fixture folder. A failed open is reported but does not stop the
// test; it gives empty bytes, so the caller's checks on the contents then fail.
QByteArray read_fixture(const char* name) {
    QFile file(QStringLiteral(KEYPIANO_SOURCE_DIR "/tests/host/fixtures/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// Pumps events after the click so the window opens or is restored before the test looks at it.
void click_score_button(HostFixture& f) {
    QTest::mouseClick(f.main->score_button().widget(), Qt::LeftButton);
    ui::process_events();
}

// Host with its main window loaded and shown, with events processed, so the score button exists
// and can be clicked.
struct LoadedHost : HostFixture {
    LoadedHost() {
        main->load();
        main->show();
        ui::process_events();
    }
};

TEST(ScoreWindow, OpensCentredWithItsEditBoxFillingTheOuterSize) {
    LoadedHost f;
    click_score_button(f);
    host::ScoreWindow* score = f.scores.current();
    ASSERT_NE(score, nullptr);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The window is a centred 380 by 250 rectangle on the primary screen's geometry. The edit box
    // covers all of it from 0, 0.
    EXPECT_EQ(score->window().rect(), ui::centred(screen.width(), screen.height(), 380, 250));
    EXPECT_EQ(score->edit_box().rect(), (ui::Rect{0, 0, 380, 250}));
    EXPECT_EQ(score->window().control("编辑框1"), &score->edit_box());
    EXPECT_TRUE(score->window().widget()->windowTitle().trimmed().isEmpty());
    EXPECT_EQ(score->window().widget()->parentWidget(), nullptr) << "no owner";
    // Waits for activation before checking focus, because focusWidget reflects only an active
    // window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(score->window().widget()));
    EXPECT_EQ(QApplication::focusWidget(), score->edit_box().editor());
}

TEST(ScoreWindow, AtMostOneAndAClickRestoresItWhenMinimised) {
    LoadedHost f;
    click_score_button(f);
    host::ScoreWindow* first = f.scores.current();
    ASSERT_NE(first, nullptr);
    // Count taken after the first open; a second click must reuse that window and not add one.
    const int windows = f.session.window_count();
    click_score_button(f);
    EXPECT_EQ(f.scores.current(), first);
    EXPECT_EQ(f.session.window_count(), windows);

    // Minimises through Qt and pumps events so is_minimised sees the new state.
    first->window().widget()->showMinimized();
    ui::process_events();
    ASSERT_TRUE(first->window().is_minimised());
    click_score_button(f);
    EXPECT_EQ(f.scores.current(), first);
    EXPECT_FALSE(first->window().is_minimised());
    EXPECT_EQ(f.session.window_count(), windows);
}

TEST(ScoreWindow, EscapeClosesItAndAReopenedWindowShowsItsFirstLineAgain) {
    LoadedHost f;
    QString text;
    // 200 lines give the editor a range to scroll. This test uses its own ScoreWindows holding
    // this text.
    for (int i = 0; i < 200; ++i) text += QStringLiteral("hhllmml kkjjiih %1\n").arg(i);
    host::ScoreWindows scores(f.session, text, QIcon(), f.choices.store);
    scores.open();
    ASSERT_NE(scores.current(), nullptr);
    QPlainTextEdit* editor = scores.current()->edit_box().editor();
    ASSERT_TRUE(QTest::qWaitForWindowActive(scores.current()->window().widget()));
    // Scrolls to the bottom and moves the caret to the end. The assert that follows confirms the
    // view has moved, so the zero checks after reopening mean something.
    editor->verticalScrollBar()->setValue(editor->verticalScrollBar()->maximum());
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    ASSERT_GT(editor->verticalScrollBar()->value(), 0);

    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(scores.current(), nullptr);
    EXPECT_TRUE(f.main->window().exists()) << "Esc there closes only the score window";

    // The reopened window must start at the top, with the scroll value and caret position both 0.
    scores.open();
    ASSERT_NE(scores.current(), nullptr);
    ui::process_events();
    editor = scores.current()->edit_box().editor();
    EXPECT_EQ(editor->verticalScrollBar()->value(), 0);
    EXPECT_EQ(editor->textCursor().position(), 0);
}

TEST(ScoreWindow, MaximisingWorksAndTheEditBoxTakesTheMaximisedOuterSize) {
    LoadedHost f;
    click_score_button(f);
    ui::Window& window = f.scores.current()->window();
    window.widget()->resize(700, 600);  // a drag of the fixed frame changes nothing
    ui::process_events();
    EXPECT_EQ(window.width(), 380);
    EXPECT_EQ(window.height(), 250);
    EXPECT_EQ(f.scores.current()->edit_box().rect(), (ui::Rect{0, 0, 380, 250}));

    // Maximising goes past the fixed size, and the edit box then covers the whole screen geometry.
    window.widget()->showMaximized();
    ui::process_events();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(window.width(), screen.width());
    EXPECT_EQ(f.scores.current()->edit_box().rect(),
              (ui::Rect{0, 0, screen.width(), screen.height()}));
}

TEST(ScoreWindow, TheTextCannotBeChangedButCanBeCopied) {
    LoadedHost f;
    click_score_button(f);
    ui::EditBox& box = f.scores.current()->edit_box();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.scores.current()->window().widget()));
    // Typing and Delete must leave the fixture's two-line text unchanged.
    QTest::keyClicks(box.editor(), "zzz");
    QTest::keyClick(box.editor(), Qt::Key_Delete);
    EXPECT_EQ(box.text(), QStringLiteral("hhllmml\nkkjjiih"));
    // Ctrl+A then Ctrl+C puts the whole text on the clipboard even though it cannot be edited.
    QTest::keyClick(box.editor(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box.editor(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("hhllmml\nkkjjiih"));
}

TEST(ScoreText, CrLfBreaksBecomePlainLinesAndEverythingElseIsKept) {
    const QByteArray sample = read_fixture("scores_sample.txt");
    // Without a CR LF in the sample, the conversion would go untested. Equal counts of LF in the
    // result and CR LF in the sample show each pair became exactly one break.
    ASSERT_TRUE(sample.contains("\r\n"));
    const QString text = host::score_text_from_bytes(std::span(
        reinterpret_cast<const std::uint8_t*>(sample.data()), std::size_t(sample.size())));
    EXPECT_FALSE(text.contains(QChar('\r')));
    EXPECT_EQ(text.count(QChar('\n')), sample.count("\r\n"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("《小星星》")));
    EXPECT_TRUE(text.contains(QStringLiteral(" \u3000\u30001h 2i 3j 4k 5l 6m 7n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("LLSQOnm RRQOPO"))) << "no break after the last line";
}

TEST(ScoreText, TheProgramCarriesTheScoreFileByteForByte) {
    QFile file(QStringLiteral(KEYPIANO_SOURCE_DIR "/assets/score/scores.txt"));
    const auto embedded = host::score_text_bytes();
    const QByteArray carried(reinterpret_cast<const char*>(embedded.data()),
                             qsizetype(embedded.size()));
    // With no score file in the source tree, the program must carry no bytes.
    if (!file.exists()) {
        EXPECT_TRUE(carried.isEmpty()) << "no score file yet, nothing carried";
        return;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The embedded bytes must match the file exactly.
    EXPECT_EQ(carried, file.readAll());
}

TEST(ProgramIcon, IsThePictureFromTheAssets) {
    QFile file(QStringLiteral(KEYPIANO_SOURCE_DIR "/assets/icons/keypiano.png"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto embedded = host::program_icon_bytes();
    EXPECT_EQ(
        QByteArray(reinterpret_cast<const char*>(embedded.data()), qsizetype(embedded.size())),
        file.readAll());
    QImage icon;
    // The embedded bytes must also decode as a PNG, and the picture must be 64 by 64.
    ASSERT_TRUE(icon.loadFromData(embedded.data(), int(embedded.size()), "PNG"));
    EXPECT_EQ(icon.size(), QSize(64, 64));
}

}  // namespace
