// Controls: hyperlink box, status bar, edit box, browser box; event processing; shell addresses.
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QImage>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "platform/ui/browser_box.h"
#include "platform/ui/edit_box.h"
#include "platform/ui/event_pump.h"
#include "platform/ui/hyperlink_box.h"
#include "platform/ui/menu.h"
#include "platform/ui/session.h"
#include "platform/ui/status_bar.h"
#include "platform/ui/window.h"
#include "tests/support/recording_shell.h"

namespace {

// Members are built in the order written and destroyed in reverse. The session is built from the
// shell, and the window from the session, so the window goes first and the shell last.
struct Fixture {
    RecordingShell shell;
    ui::Session session{shell};
    ui::Window window{session,
                      ui::WindowSettings{.caption = QStringLiteral("t"), .rect = {0, 0, 400, 300}}};
};

// Delivers enter and leave events straight to the widget instead of moving the real pointer. Hover
// state can then be driven wherever the system cursor happens to be. The local, window and global
// positions are all (5, 5).
void hover(QWidget* widget, bool inside) {
    if (inside) {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(widget, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(widget, &leave);
    }
}

// Counts the pixels of exactly `colour` in a picture of the widget.
int pixels_of(QWidget* widget, QColor colour) {
    // Converting to RGB32 makes each pixel an opaque QRgb, the same form as colour.rgb(). Matching
    // is exact, so antialiased edge pixels in blended shades are not counted.
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        // The comparison yields a bool, which adds 0 or 1.
        for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == colour.rgb();
    }
    return count;
}

TEST(HyperlinkBox, OpensItsTargetWhenTheButtonGoesDown) {
    Fixture f;
    auto& link = f.window.add_control<ui::HyperlinkBox>("超级链接框1", ui::Rect{4, 0, 163, 16},
                                                        QStringLiteral("A & B"), "www.site.example",
                                                        f.shell);
    f.window.show_and_activate();
    // The press at (10, 8) lands inside the 163 by 16 link. The shell has to record the open
    // before any release is sent.
    QTest::mousePress(link.widget(), Qt::LeftButton, {}, QPoint(10, 8));
    ASSERT_EQ(f.shell.calls.size(), 1u) << "opened before the release";
    EXPECT_EQ(f.shell.calls[0].address, "www.site.example");
    EXPECT_EQ(f.shell.calls[0].show, ui::ShowCommand::kShow);
    // This release goes to the window at (300, 200), outside the link. The right-button press that
    // follows checks that neither one opens a second time.
    QTest::mouseRelease(f.window.widget(), Qt::LeftButton, {}, QPoint(300, 200));
    QTest::mousePress(link.widget(), Qt::RightButton, {}, QPoint(10, 8));
    EXPECT_EQ(f.shell.calls.size(), 1u) << "release elsewhere and the right button open nothing";
    EXPECT_EQ(link.widget()->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(link.widget()->focusPolicy(), Qt::NoFocus);
}

TEST(HyperlinkBox, TheWholeCaptionShowsCentredOnOneLineWhateverTheDefaultFont) {
    const QString caption = QString::fromUtf8("友情赞助：Orvelle 艺术培训网");
    const QFont original = QApplication::font();
    // A size of 0 leaves the application font unchanged, so the default font is tried alongside 9,
    // 12 and 16 points.
    for (const int points : {0, 9, 12, 16}) {
        QFont font = original;
        if (points > 0) font.setPointSize(points);
        // Set before the fixture is built so the new label takes this font as its default.
        QApplication::setFont(font);
        Fixture f;
        auto& link = f.window.add_control<ui::HyperlinkBox>("超级链接框1", ui::Rect{4, 0, 163, 16},
                                                            caption, "www.site.example", f.shell);
        f.window.show_and_activate();
        QWidget* label = link.widget();
        // The caption is measured in the label's own font, which may differ from the application
        // font, and must fit the 163-pixel width.
        EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(caption), 163) << points << " pt";
        // Where the drawn caption begins and ends: the columns that hold any pixel other than
        // the background.
        const QImage image = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The top-left pixel is taken as the background colour; any other colour in a column
        // counts as drawn text.
        const QRgb background = image.pixel(0, 0);
        int first = image.width(), last = -1;
        for (int x = 0; x < image.width(); ++x) {
            for (int y = 0; y < image.height(); ++y) {
                if (image.pixel(x, y) == background) continue;
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
        ASSERT_EQ(image.width(), 163);
        ASSERT_GE(last, 0) << points << " pt: nothing drawn";
        EXPECT_GT(first, 0) << points << " pt: clipped at the left";
        EXPECT_LT(last, image.width() - 1) << points << " pt: clipped at the right";
        // Left margin is first, right margin is width - 1 - last. For example, first = 10 and last
        // = 151 on width 163 give margins 10 and 11, a difference of 1, which passes.
        EXPECT_LE(std::abs(first - (image.width() - 1 - last)), 2) << points << " pt: not centred";
        // The drawn span must exceed 81 pixels, so shrinking the font to fit must not go far below
        // what the width allows.
        EXPECT_GT(last - first, 163 / 2) << points << " pt: shrunk further than needed";
    }
    // Restores the font so later tests build widgets in the original one.
    QApplication::setFont(original);
}

TEST(HyperlinkBox, CaptionColourFollowsHoverAndTheLastClick) {
    // The caption is blue when fresh, dark red once visited, and light blue while the pointer is
    // over it.
    const QColor normal(0, 0, 255), visited(128, 0, 0), hovered(51, 153, 255);
    struct Step {
        const char* what;
        enum { kEnter, kLeave, kClickOk, kClickFails } action;
        QColor expected;
    };
    // Hover wins while the pointer is inside. On leaving, the colour is visited only if the last
    // click succeeded. The failed click after a successful one turns it back to normal.
    const Step steps[] = {
        {"fresh", Step::kLeave, normal},
        {"pointer over", Step::kEnter, hovered},
        {"successful click under the pointer", Step::kClickOk, hovered},
        {"pointer away after success", Step::kLeave, visited},
        {"pointer back", Step::kEnter, hovered},
        {"failed click", Step::kClickFails, hovered},
        {"pointer away after failure", Step::kLeave, normal},
    };
    Fixture f;
    auto& link = f.window.add_control<ui::HyperlinkBox>(
        "超级链接框1", ui::Rect{4, 0, 163, 16}, QStringLiteral("友情赞助：Orvelle 艺术培训网"),
        "www.site.example", f.shell);
    f.window.show_and_activate();
    // Lets the show and first paint settle before the first hover step reads the colour.
    ui::process_events();
    for (const Step& step : steps) {
        switch (step.action) {
            case Step::kEnter:
                hover(link.widget(), true);
                break;
            case Step::kLeave:
                hover(link.widget(), false);
                break;
            case Step::kClickOk:
            case Step::kClickFails:
                // The recording shell reports success or failure of the open according to this
                // flag.
                f.shell.succeeds = step.action == Step::kClickOk;
                QTest::mousePress(link.widget(), Qt::LeftButton, {}, QPoint(10, 8));
                break;
        }
        EXPECT_EQ(link.caption_colour(), step.expected) << step.what;
        // The stored colour alone is not enough: the grabbed picture must contain pixels of it
        // too.
        EXPECT_GT(pixels_of(link.widget(), step.expected), 0) << step.what << ": drawn so";
    }
}

TEST(HyperlinkBox, AnEmptyTargetOpensNothingAndIsNotVisited) {
    Fixture f;
    auto& link = f.window.add_control<ui::HyperlinkBox>("超级链接框1", ui::Rect{0, 0, 100, 16},
                                                        QStringLiteral("x"), "", f.shell);
    // The window is never shown here; the press is delivered to the widget directly.
    QTest::mousePress(link.widget(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(f.shell.calls.empty());
    EXPECT_FALSE(link.visited());
}

TEST(StatusBar, DocksToTheBottomAcrossTheFullWidth) {
    Fixture f;
    auto& bar = f.window.add_control<ui::StatusBar>("状态条1");
    // add_pane returns the new pane's index. This pane gives no width, and the extents below show
    // it reaching the right edge.
    EXPECT_EQ(bar.add_pane({.text = QStringLiteral("legend")}), 0);
    for (ui::Rect outer :
         {ui::Rect{0, 0, 400, 300}, ui::Rect{0, 0, 655, 412}, ui::Rect{0, 0, 900, 700}}) {
        f.window.set_width(outer.width);
        f.window.set_height(outer.height);
        // The window's client size is read back after resizing rather than taken from the outer
        // rectangle.
        const QSize client = f.window.widget()->size();
        EXPECT_EQ(bar.left(), 0);
        EXPECT_EQ(bar.width(), client.width());
        EXPECT_EQ(bar.top() + bar.height(), client.height());
        ASSERT_EQ(bar.pane_extents().size(), 1u);
        EXPECT_EQ(bar.pane_extents()[0], std::make_pair(0, client.width()))
            << "a pane of width -1 reaches the right edge";
    }
}

TEST(StatusBar, PanesFollowEachOtherAndAreClippedAtTheRightEdge) {
    Fixture f;
    auto& bar = f.window.add_control<ui::StatusBar>("状态条1");
    const QSize client = f.window.widget()->size();
    // Panes are laid out left to right, each starting where the previous one ended.
    EXPECT_EQ(bar.add_pane({.text = QStringLiteral("a"), .width = 100}), 0);
    EXPECT_EQ(bar.add_pane(
                  {.text = QStringLiteral("b"), .width = 5000, .border = ui::PaneBorder::kRaised}),
              1);
    EXPECT_EQ(bar.add_pane({.text = QStringLiteral("c"), .width = -1}), 2);
    const auto extents = bar.pane_extents();
    ASSERT_EQ(extents.size(), 3u);
    EXPECT_EQ(extents[0], std::make_pair(0, 100));
    // The 5000-wide pane is cut at the client edge. If the client were 400 wide, it would span 100
    // to 400 rather than 100 to 5100.
    EXPECT_EQ(extents[1], std::make_pair(100, client.width()));
    // Nothing is left for the -1 pane, so it starts and ends at the right edge with zero width.
    EXPECT_EQ(extents[2], std::make_pair(client.width(), client.width()));
}

TEST(EditBox, IsReadOnlyButSelectableAndCopyable) {
    Fixture f;
    f.window.widget()->setWindowFlag(Qt::WindowStaysOnTopHint, false);
    auto& box = f.window.add_control<ui::EditBox>("编辑框1", ui::Rect{0, 0, 368, 216},
                                                  QStringLiteral("hhllmml\nkkjjiih"));
    f.window.show_and_activate();
    // Focus follows activation, so the window must be active before the focus check can mean
    // anything.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.window.widget()));
    ASSERT_EQ(QApplication::focusWidget(), box.editor());

    // Typing, Return and Backspace are all tried; none may change the text.
    QTest::keyClicks(box.editor(), "abc");
    QTest::keyClick(box.editor(), Qt::Key_Return);
    QTest::keyClick(box.editor(), Qt::Key_Backspace);
    EXPECT_EQ(box.text(), QStringLiteral("hhllmml\nkkjjiih"));

    // Cleared first so text left over from earlier cannot satisfy the check.
    QApplication::clipboard()->clear();
    // The cursor starts at 0, so Shift+End selects the first line up to, but not including, the
    // newline.
    QTest::keyClick(box.editor(), Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(box.editor(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("hhllmml"));
}

// A shown edit box of 200 by 100 holding 300 lines, far more than it can show at once.
ui::EditBox& show_long_edit_box(Fixture& f) {
    QString long_text;
    // Each line is "line N" plus a newline, 300 in all.
    for (int i = 0; i < 300; ++i) long_text += QStringLiteral("line %1\n").arg(i);
    auto& box = f.window.add_control<ui::EditBox>("编辑框1", ui::Rect{0, 0, 200, 100}, long_text);
    f.window.show_and_activate();
    // Layout and scroll ranges are worked out during event processing; the tests read them
    // afterwards.
    ui::process_events();
    return box;
}

TEST(EditBox, LooksAsSetAndShowsItsFirstLine) {
    Fixture f;
    auto& box = show_long_edit_box(f);
    QPlainTextEdit* editor = box.editor();
    EXPECT_EQ(editor->verticalScrollBar()->value(), 0);
    // A maximum above 0 proves the text overflows the 100-pixel height.
    EXPECT_GT(editor->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(editor->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(editor->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(editor->textCursor().position(), 0);
    // The base colour of (216, 216, 0) is also looked for among the drawn pixels, to show it is
    // really painted.
    EXPECT_EQ(editor->palette().color(QPalette::Base), QColor(216, 216, 0));
    EXPECT_EQ(editor->palette().color(QPalette::Text), QColor(0, 0, 0));
    EXPECT_GT(pixels_of(editor->viewport(), QColor(216, 216, 0)), 0);
}

TEST(EditBox, AMarkShowsWithoutTheFocusScrollsIntoViewAndLeavesTheSelection) {
    Fixture f;
    auto& box = show_long_edit_box(f);
    QPlainTextEdit* editor = box.editor();
    // Selects "line", the first four characters, to check later that marking leaves the selection
    // alone.
    box.select(0, 4);
    // Without focus, an ordinary selection highlight would not show. The mark must be drawn
    // regardless.
    editor->clearFocus();
    ui::process_events();
    const QColor ground(30, 80, 200);
    EXPECT_EQ(pixels_of(editor->viewport(), ground), 0);

    const int at = box.editor()->toPlainText().indexOf(QStringLiteral("line 250"));
    box.mark(std::size_t(at), 8, ground, Qt::white);
    ui::process_events();
    QTextCursor marked(editor->document());
    marked.setPosition(at);
    // cursorRect is in viewport coordinates, so a top of at least 0 and a bottom within the
    // viewport height mean the marked line is on screen.
    const QRect place = editor->cursorRect(marked);
    EXPECT_GE(place.top(), 0) << "scrolled into view";
    EXPECT_LE(place.bottom(), editor->viewport()->height());
    EXPECT_GT(pixels_of(editor->viewport(), ground), 20) << "drawn while the box lacks the focus";
    EXPECT_FALSE(editor->hasFocus());
    EXPECT_EQ(box.selection_start(), 0u) << "the selection stays";
    EXPECT_EQ(box.selection_length(), 4u);

    // Clearing the mark must remove every pixel of its ground colour.
    box.clear_mark();
    ui::process_events();
    EXPECT_EQ(pixels_of(editor->viewport(), ground), 0);
}

TEST(Window, AnEmptyCaptionShowsNothingRatherThanTheProgramsName) {
    Fixture f;
    f.window.set_caption(QStringLiteral("练习：1 / 3"));
    EXPECT_EQ(f.window.caption(), QStringLiteral("练习：1 / 3"));
    f.window.set_caption(QString());
    EXPECT_EQ(f.window.caption(), QString());
    // The stored caption is empty while the widget's title holds a single space.
    EXPECT_EQ(f.window.widget()->windowTitle(), QStringLiteral(" ")) << "a blank, as created";
}

TEST(BrowserBox, EveryListenerHearsEveryInputInTheOrderAdded) {
    Fixture f;
    auto& browser = f.window.add_control<ui::BrowserBox>("超文本浏览框1", ui::Rect{8, 8, 200, 256});
    std::string heard;
    browser.on_input(
        [&](const ui::PlayerInput& input) { heard += "1" + std::to_string(input.key_code); });
    browser.on_input(
        [&](const ui::PlayerInput& input) { heard += "2" + std::to_string(input.key_code); });
    // The fields are the kind, key code 'H' (72) and character 'h'.
    browser.send_input({ui::PlayerInput::Kind::KeyDown, 'H', 'h'});
    browser.send_input({ui::PlayerInput::Kind::KeyUp, 'H', 'h'});
    // Each input reaches listener 1 then listener 2: KeyDown gives "172" then "272", and KeyUp
    // repeats it.
    EXPECT_EQ(heard, "172272172272");
}

TEST(BrowserBox, WritingTheAddressNavigatesEveryTime) {
    Fixture f;
    auto& browser = f.window.add_control<ui::BrowserBox>("超文本浏览框1", ui::Rect{8, 8, 200, 256});
    std::vector<std::string> navigations;
    browser.on_navigated([&](const std::string& address) { navigations.push_back(address); });
    browser.set_address("/nowhere/1.swf");
    // The same address twice: setting it again is not skipped as unchanged.
    browser.set_address("/nowhere/1.swf");
    EXPECT_EQ(navigations, (std::vector<std::string>{"/nowhere/1.swf", "/nowhere/1.swf"}));
    EXPECT_EQ(browser.address(), "/nowhere/1.swf");
    // Focus given to the browser box passes to its content widget.
    EXPECT_EQ(browser.widget()->focusProxy(), browser.content());
}

// An action that waits in event processing of its own (a file dialog, a save) must not run inside
// the menu's key handler: the closed menu is deleted during that processing, under the handler.
TEST(PopUpMenu, AChosenItemRunsAfterTheMenuHasFinishedWithTheKeyAndOnlyOnce) {
    QWidget owner;
    owner.show();
    int runs = 0;
    bool key_returned = false;
    bool ran_inside_the_key_handler = false;
    // The QPointer becomes null once the menu is deleted, which is how the wait below sees the
    // deletion.
    QPointer<QMenu> menu = new QMenu(&owner);
    ui::pop_up_menu(menu,
                    {{.text = QStringLiteral("first")},
                     {.text = QStringLiteral("second"),
                      .action =
                          [&] {
                              ++runs;
                              // key_returned is set only after keyClick returns, so a run inside
                              // the key handler finds it still false.
                              ran_inside_the_key_handler = !key_returned;
                              // As a save waits: the menu's deferred deletion happens here.
                              QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                          }}},
                    owner.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    // Makes the second item, the one with an action, current so Return chooses it.
    menu->setActiveAction(menu->actions().at(1));
    QTest::keyClick(menu, Qt::Key_Return);
    key_returned = true;
    EXPECT_TRUE(QTest::qWaitFor([&] { return runs > 0; }, 5000));
    EXPECT_FALSE(ran_inside_the_key_handler);
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu.isNull(); }, 5000)) << "the menu stayed";
    // One more round of events, so a second queued run would show up in the count.
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
}

TEST(EventPump, TheDelayKeepsDispatchingUntilItsTimeHasPassed) {
    int fired = 0;
    // A zero timer and a 20 ms timer; both can only fire if the delay dispatches events.
    QTimer::singleShot(0, [&] { ++fired; });
    QTimer::singleShot(20, [&] { ++fired; });
    QElapsedTimer clock;
    clock.start();
    // Generous against the 20 ms timer, so a loaded machine still dispatches it in time.
    ui::delay_processing_events(250);
    // Strictly more than 250 ms must pass: the delay does not end early.
    EXPECT_GT(clock.elapsed(), 250);
    EXPECT_EQ(fired, 2);
}

TEST(EventPump, TheDelaySleepsWhileNothingHappensAndARequestToEndDoesNotCutItShort) {
    int wakeups = 0;
    // The dispatcher's awake signal is emitted each time it wakes from waiting for events.
    const QMetaObject::Connection counting = QObject::connect(
        QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, [&] { ++wakeups; });
    // As a terminating signal asks, inside the wait: the steps after the wait must still run.
    QTimer::singleShot(10, [] { QCoreApplication::exit(143); });
    QElapsedTimer clock;
    clock.start();
    // The exit request arrives after about 10 ms, yet the full 100 ms must still pass.
    ui::delay_processing_events(100);
    const qint64 elapsed = clock.elapsed();
    // Disconnected before anything else runs, so no later wakeup writes to the local counter.
    QObject::disconnect(counting);
    EXPECT_GT(elapsed, 100);
    // Spinning wakes the dispatcher thousands of times in 100 ms; sleeping, it wakes for the two
    // timers and little else.
    EXPECT_LT(wakeups, 30);
    // The request to end stays with the thread until an event loop takes it: one does here, so
    // the tests after this one find none.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

TEST(ShellAddress, BareHostNamesBecomeWebAddresses) {
    struct Case {
        const char* address;
        const char* url;  // empty: not an address
    };
    const Case cases[] = {
        {"www.site.example", "http://www.site.example"},
        {"site.example", "http://site.example"},
        {"  site.example ", "http://site.example"},
        {"site.example:8080", "http://site.example:8080"},
        {"https://site.example/page", "https://site.example/page"},
        {"mailto:someone@site.example", "mailto:someone@site.example"},
        {"", ""},
        {"   ", ""},
    };
    for (const Case& c : cases) {
        // Compared as text; an empty URL's string form is empty, matching the blank cases.
        EXPECT_EQ(ui::web_address_url(c.address).toString().toStdString(), c.url) << c.address;
    }
}

}  // namespace
