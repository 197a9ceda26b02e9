// Ending on a signal: the signal reaches the program as an event of its user-interface thread,
// and the session then ends with the given code without asking any window.
#include <gtest/gtest.h>

#include <QTest>
#include <csignal>

#include "platform/ui/session.h"
#include "platform/ui/termination_signals.h"
#include "platform/ui/window.h"
#include "tests/support/recording_shell.h"

namespace {

TEST(TerminationSignals, ArriveAsEventsAndLeaveTheDefaultActionsBehind) {
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        std::vector<int> received;
        {
            ui::TerminationSignals termination([&](int number) { received.push_back(number); });
            ASSERT_EQ(std::raise(signal_number), 0);
            EXPECT_TRUE(received.empty()) << "ran inside the signal handler";
            EXPECT_TRUE(QTest::qWaitFor([&] { return !received.empty(); }, 2000));
            EXPECT_EQ(received, std::vector<int>{signal_number});
        }
        struct sigaction now {};
        ASSERT_EQ(sigaction(signal_number, nullptr, &now), 0);
        EXPECT_EQ(now.sa_handler, SIG_DFL) << signal_number;
    }
}

TEST(SessionEnd, EndsWithItsCodeAndAsksNoWindow) {
    RecordingShell shell;
    ui::Session session(shell);
    ui::Window window(session,
                      ui::WindowSettings{.caption = QStringLiteral("w"), .rect = {0, 0, 300, 200}});
    int close_requests = 0;
    window.on_close_requested([&] {
        ++close_requests;
        return ui::CloseDecision::kClose;
    });
    session.end(143);
    EXPECT_TRUE(session.quit_requested());
    EXPECT_EQ(session.run(), 143);
    EXPECT_EQ(close_requests, 0);
    EXPECT_TRUE(window.exists());
    QCoreApplication::processEvents();  // the posted exit finds no loop and changes nothing
}

}  // namespace
