// Top-level windows: outer geometry, the size-changed event, fixed frames, closing, focus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "platform/ui/browser_box.h"
#include "platform/ui/event_pump.h"
#include "platform/ui/push_button.h"
#include "platform/ui/session.h"
#include "platform/ui/window.h"
#include "tests/support/recording_shell.h"

namespace {

// Every test window shares the caption; the frame is sizeable unless a test passes another style.
ui::WindowSettings settings(ui::Rect rect, ui::FrameStyle frame = ui::FrameStyle::kSizeable) {
    return ui::WindowSettings{.caption = QStringLiteral("test"), .rect = rect, .frame = frame};
}

TEST(Centred, TruncatesTowardsTheTopLeft) {
    struct Case {
        int screen_width, screen_height, width, height;
        ui::Rect expected;
    };
    // Each expected origin is half the leftover space with the fraction dropped: (800−365)/2 =
    // 217.5 gives 217, and (1366−365)/2 = 500.5 gives 500. When the window is larger than the
    // screen the origin goes negative: (300−365)/2 = −32.5 gives −32, and (200−266)/2 gives −33.
    const Case cases[] = {
        {800, 800, 365, 266, {217, 267, 365, 266}},
        {1280, 1024, 380, 250, {450, 387, 380, 250}},
        {1366, 768, 365, 266, {500, 251, 365, 266}},
        {300, 200, 365, 266, {-32, -33, 365, 266}},  // larger than the screen
    };
    // The screen size is streamed into the failure message so a failing row can be told apart from
    // the others.
    for (const Case& c : cases) {
        EXPECT_EQ(ui::centred(c.screen_width, c.screen_height, c.width, c.height), c.expected)
            << c.screen_width << "x" << c.screen_height;
    }
}

// Asking the window manager may take up to half a second: the main window asks, and neither the
// score window nor a score window opened again asks a second time.
TEST(WindowManagerFrame, IsAskedOnceForAllTheWindowsOfASession) {
    RecordingShell shell;
    int questions = 0;
    // The callback counts its calls, so the test can see how many times the session consulted the
    // window manager.
    ui::Session session(shell, [&]() -> std::optional<QMargins> {
        ++questions;
        return QMargins(1, 20, 1, 5);
    });
    // Constructing the session alone must not trigger the question; it is deferred until a window
    // needs the frame.
    EXPECT_EQ(questions, 0) << "asked before any window wanted it";
    // Each pass builds and destroys its window inside the loop body, so the session outlives three
    // separate windows.
    for (int opened = 1; opened <= 3; ++opened) {
        ui::Window window(session, settings({100, 120, 365, 266}));
        EXPECT_EQ(session.window_manager_frame(), QMargins(1, 20, 1, 5));
    }
    EXPECT_EQ(questions, 1);

    int unanswered = 0;
    // This callback gives no answer (nullopt), which checks that a failed question is also
    // remembered and not repeated.
    ui::Session silent(shell, [&]() -> std::optional<QMargins> {
        ++unanswered;
        return std::nullopt;
    });
    ui::Window first(silent, settings({0, 0, 300, 200}));
    ui::Window second(silent, settings({0, 0, 300, 200}));
    EXPECT_EQ(unanswered, 1) << "a manager that did not answer is not asked again";
    // With no answer, the session reports empty margins rather than asking again.
    EXPECT_EQ(silent.window_manager_frame(), QMargins());
}

TEST(WindowGeometry, IsTheOuterRectangleIncludingTheFrame) {
    RecordingShell shell;
    ui::Session session(shell);
    // rect() is the outer rectangle, so the widget's client size is that rectangle minus the frame
    // margins. For example, margins of 1 on each side would leave a client width of 363.
    ui::Window window(session, settings({100, 120, 365, 266}));
    EXPECT_EQ(window.rect(), (ui::Rect{100, 120, 365, 266}));
    const QMargins frame = window.widget()->windowHandle()->frameMargins();
    EXPECT_EQ(window.widget()->width(), 365 - frame.left() - frame.right());
    EXPECT_EQ(window.widget()->height(), 266 - frame.top() - frame.bottom());
    // The geometry must survive being shown and having pending events processed, and must then
    // agree with Qt's own frameGeometry.
    window.show_and_activate();
    ui::process_events();
    EXPECT_EQ(window.rect(), (ui::Rect{100, 120, 365, 266}));
    const QRect outer = window.widget()->frameGeometry();
    EXPECT_EQ((ui::Rect{outer.x(), outer.y(), outer.width(), outer.height()}), window.rect());
}

TEST(WindowGeometry, AWriteChangesOnlyItsOwnValue) {
    struct Case {
        const char* name;
        // Each case holds a pointer to one of the four setters, so a single loop can try them all.
        void (ui::Window::*write)(int);
        int value;
        ui::Rect expected;
    };
    const Case cases[] = {
        {"left", &ui::Window::set_left, 7, {7, 120, 400, 300}},
        {"top", &ui::Window::set_top, -5, {100, -5, 400, 300}},
        {"width", &ui::Window::set_width, 655, {100, 120, 655, 300}},
        {"height", &ui::Window::set_height, 412, {100, 120, 400, 412}},
    };
    // Every write is tried on a hidden window and then on a shown one, each time on a fresh
    // session and window so changes never accumulate.
    for (bool shown : {false, true}) {
        for (const Case& c : cases) {
            RecordingShell shell;
            ui::Session session(shell);
            ui::Window window(session, settings({100, 120, 400, 300}));
            if (shown) window.show_and_activate();
            (window.*c.write)(c.value);
            // The message names the setter and the visibility, which identifies the failing
            // combination.
            EXPECT_EQ(window.rect(), c.expected) << c.name << (shown ? " shown" : " hidden");
        }
    }
}

TEST(WindowSizeChanged, IsRaisedAtOnceByEverySizeWriteButNotByMovesOrEqualSizes) {
    RecordingShell shell;
    ui::Session session(shell);
    ui::Window window(session, settings({100, 120, 400, 300}));
    std::vector<ui::Rect> seen;
    // The listener records the rectangle at the moment of each call, so both the call count and
    // the size seen can be checked.
    window.on_size_changed([&] { seen.push_back(window.rect()); });

    // No events are processed here, so the call must happen synchronously inside set_width.
    window.set_width(500);
    ASSERT_EQ(seen.size(), 1u) << "hidden window, raised before the write returned";
    EXPECT_EQ(seen.back(), (ui::Rect{100, 120, 500, 300}));
    // Only the height change from 300 to 301 counts here. The moves to left 3 and top 4 are
    // position changes, and width 500 equals the current width, so the count rises only to 2.
    window.set_height(301);
    window.set_left(3);
    window.set_top(4);
    window.set_width(500);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen.back(), (ui::Rect{100, 120, 500, 301}));

    // Pending events are flushed before taking the baseline count, so only the call caused by the
    // height write is measured.
    window.show_and_activate();
    ui::process_events();
    const std::size_t before = seen.size();
    window.set_height(350);
    ASSERT_EQ(seen.size(), before + 1) << "shown window, raised once per change";
    EXPECT_EQ(seen.back().height, 350);
}

TEST(WindowSizeChanged, ReentersItselfThroughItsOwnWrites) {
    RecordingShell shell;
    ui::Session session(shell);
    ui::Window window(session, settings({0, 0, 200, 100}));
    std::vector<std::pair<int, int>> runs;  // (depth, width at entry)
    int depth = 0;
    // The handler widens a window narrower than 300. Each nested call sees width 300 and writes
    // nothing, which ends the recursion.
    window.on_size_changed([&] {
        ++depth;
        runs.emplace_back(depth, window.width());
        if (window.width() < 300) {
            window.set_width(300);
            window.set_height(250);
        }
        --depth;
    });
    // The event is raised by hand here, not by a write, so the first run sees the original width
    // of 200.
    window.raise_size_changed();
    // The outer run writes the width (nested run 2), then the height (nested run 2 again).
    const std::vector<std::pair<int, int>> expected = {{1, 200}, {2, 300}, {2, 300}};
    // Trace: run 1 enters at 200 and sets width 300, which triggers run 2 seeing 300. It then sets
    // height 250, which triggers another run 2, still seeing 300.
    EXPECT_EQ(runs, expected);
    EXPECT_EQ(window.rect(), (ui::Rect{0, 0, 300, 250}));
}

TEST(WindowFrame, AFixedFrameKeepsItsSizeButCanBeMaximised) {
    RecordingShell shell;
    ui::Session session(shell);
    ui::Window window(session, settings({50, 60, 380, 250}, ui::FrameStyle::kFixed));
    int raised = 0;
    window.on_size_changed([&] { ++raised; });
    window.show_and_activate();
    ui::process_events();

    // A resize issued directly on the widget stands in for a user drag; a fixed frame must stay at
    // 380×250.
    window.widget()->resize(600, 500);  // as a drag of the frame would
    ui::process_events();
    EXPECT_EQ(window.width(), 380);
    EXPECT_EQ(window.height(), 250);

    // Maximising is still allowed. The width becomes the screen width, and at least one size
    // change is raised.
    window.widget()->showMaximized();
    ui::process_events();
    EXPECT_TRUE(window.is_maximised());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(window.width(), screen.width());
    EXPECT_GT(raised, 0);

    // Restoring from maximised must return the window to its fixed 380×250.
    window.widget()->showNormal();
    ui::process_events();
    EXPECT_EQ(window.width(), 380);
    EXPECT_EQ(window.height(), 250);
}

TEST(WindowClose, DestroysTheWindowAndEndsTheSessionWithTheLastOne) {
    RecordingShell shell;
    ui::Session session(shell);
    // The unique_ptr keeps the Window object itself alive after its close, so exists(), widget()
    // and a second request can still be called on it.
    auto first = std::make_unique<ui::Window>(session, settings({0, 0, 300, 200}));
    ui::Window second(session, settings({0, 0, 300, 200}));
    int close_requests = 0;
    first->on_close_requested([&] {
        ++close_requests;
        return ui::CloseDecision::kClose;
    });
    first->show_and_activate();
    second.show_and_activate();
    EXPECT_EQ(session.window_count(), 2);

    // The handler answers kClose, so the widget is destroyed. One window remains open, so the
    // session does not quit.
    first->request_close();
    EXPECT_EQ(close_requests, 1);
    EXPECT_FALSE(first->exists());
    EXPECT_EQ(first->widget(), nullptr);
    EXPECT_EQ(session.window_count(), 1);
    EXPECT_FALSE(session.quit_requested());
    first->request_close();
    EXPECT_EQ(close_requests, 1) << "a destroyed window takes no more requests";

    // Closing the last remaining window is what requests the quit.
    second.request_close();
    EXPECT_TRUE(session.quit_requested());
    // The request stays pending through event processing; the loop returns at once.
    ui::process_events();
    // The quit request was already pending, so run() returns 0 at once instead of waiting for
    // events.
    EXPECT_EQ(session.run(), 0);
}

TEST(WindowClose, AHandlerCanKeepTheWindowOpen) {
    RecordingShell shell;
    ui::Session session(shell);
    ui::Window window(session, settings({0, 0, 300, 200}));
    // Answering kKeepOpen leaves the widget in existence and visible, and no quit is requested.
    window.on_close_requested([] { return ui::CloseDecision::kKeepOpen; });
    window.show_and_activate();
    window.request_close();
    EXPECT_TRUE(window.exists());
    EXPECT_TRUE(window.widget()->isVisible());
    EXPECT_FALSE(session.quit_requested());
}

TEST(WindowEscape, ClosesOnlyWindowsThatAskForIt) {
    for (auto escape : {ui::EscapeKey::kIgnored, ui::EscapeKey::kCloses}) {
        RecordingShell shell;
        ui::Session session(shell);
        ui::WindowSettings s = settings({0, 0, 300, 200});
        s.escape = escape;
        ui::Window window(session, s);
        // The button gives the window a focus widget to receive the Escape key click.
        window.add_control<ui::PushButton>("按钮1", ui::Rect{0, 0, 50, 20}, QStringLiteral("b"));
        window.show_and_activate();
        // The test waits for activation so that focusWidget() is not null when the key is sent.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.widget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_EQ(window.exists(), escape == ui::EscapeKey::kIgnored);
    }
}

TEST(WindowControls, CreationOrderIsZOrderWithTheFirstOnTop) {
    RecordingShell shell;
    ui::Session session(shell);
    ui::Window window(session, settings({0, 0, 400, 300}));
    auto& button =
        window.add_control<ui::PushButton>("按钮1", ui::Rect{10, 10, 50, 20}, QStringLiteral("b"));
    auto& browser = window.add_control<ui::BrowserBox>("超文本浏览框1", ui::Rect{0, 0, 300, 200});
    EXPECT_EQ(window.control("按钮1"), &button);
    EXPECT_EQ(window.control_as<ui::BrowserBox>("超文本浏览框1"), &browser);
    EXPECT_EQ(window.control("nothing"), nullptr);
    // Looking up an existing name with the wrong type yields null, the same result as an unknown
    // name.
    EXPECT_EQ(window.control_as<ui::BrowserBox>("按钮1"), nullptr);

    // Point (20,15) lies inside both the button (10..60, 10..30) and the browser (0..300, 0..200).
    // The button was created first, so it must be on top. Point (200,150) lies inside the browser
    // only.
    QWidget* top = window.widget()->childAt(20, 15);
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top == button.widget() || button.widget()->isAncestorOf(top));
    QWidget* below = window.widget()->childAt(200, 150);
    ASSERT_NE(below, nullptr);
    EXPECT_TRUE(below == browser.widget() || browser.widget()->isAncestorOf(below));
}

TEST(WindowFocus, GoesToTheLastTabStopThenToTheRememberedControl) {
    RecordingShell shell;
    ui::Session session(shell);
    ui::Window window(session, settings({0, 0, 400, 300}));
    auto& button =
        window.add_control<ui::PushButton>("按钮1", ui::Rect{10, 10, 50, 20}, QStringLiteral("b"));
    auto& browser = window.add_control<ui::BrowserBox>("超文本浏览框1", ui::Rect{0, 0, 300, 200});
    window.show_and_activate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.widget()));
    // On first activation, focus goes to the browser's content, the last control added.
    EXPECT_EQ(QApplication::focusWidget(), browser.content());

    // Moving focus to the button and then switching windows back and forth checks that the window
    // remembers the button and returns focus to it.
    button.widget()->setFocus();
    ui::Window other(session, settings({0, 0, 100, 100}));
    other.show_and_activate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(other.widget()));
    window.show_and_activate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.widget()));
    EXPECT_EQ(QApplication::focusWidget(), button.widget());
}

TEST(WindowBringForward, RestoresAMinimisedWindow) {
    RecordingShell shell;
    ui::Session session(shell);
    ui::Window window(session, settings({0, 0, 300, 200}));
    window.show_and_activate();
    // The window is minimised directly on the widget, and events are processed, before
    // bring_forward is asked to restore it.
    window.widget()->showMinimized();
    ui::process_events();
    ASSERT_TRUE(window.is_minimised());
    window.bring_forward();
    ui::process_events();
    EXPECT_FALSE(window.is_minimised());
    EXPECT_TRUE(window.widget()->isVisible());
}

}  // namespace
