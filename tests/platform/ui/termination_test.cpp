// Ending on a signal: the signal reaches the program as an event of its user-interface thread,
// and the session then ends with the given code without asking any window.
#include <gtest/gtest.h>

#include <QTest>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "platform/ui/session.h"
#include "platform/ui/termination_signals.h"
#include "platform/ui/window.h"
#include "tests/support/recording_shell.h"

namespace {

// Sets a signal's action for one test and puts the one before back.
class ScopedAction {
  public:
    ScopedAction(int signal_number, void (*action)(int)) : number_(signal_number) {
        struct sigaction settings {};
        settings.sa_handler = action;
        sigemptyset(&settings.sa_mask);
        sigaction(number_, &settings, &previous_);
    }
    ~ScopedAction() { sigaction(number_, &previous_, nullptr); }
    ScopedAction(const ScopedAction&) = delete;
    ScopedAction& operator=(const ScopedAction&) = delete;

  private:
    int number_;
    struct sigaction previous_ {};
};

void (*action_of(int signal_number))(int) {
    struct sigaction now {};
    sigaction(signal_number, nullptr, &now);
    return now.sa_handler;
}

extern "C" void ignore_signal_for_test(int) {}

TEST(TerminationSignals, ArriveAsEventsUnlessIgnoredAtStartAndLeaveTheActionsAsTheyWere) {
    const struct {
        int signal_number;
        void (*before)(int);
        bool arrives;
    } cases[] = {
        {SIGINT, SIG_DFL, true},
        {SIGTERM, SIG_DFL, true},
        {SIGHUP, SIG_DFL, true},
        {SIGTERM, &ignore_signal_for_test, true},
        // As under `nohup` or a shell's background job: the signal must not end the program.
        {SIGHUP, SIG_IGN, false},
        {SIGINT, SIG_IGN, false},
    };
    for (const auto& c : cases) {
        const ScopedAction before(c.signal_number, c.before);
        std::vector<int> received;
        {
            ui::TerminationSignals termination([&](int number) { received.push_back(number); });
            ASSERT_EQ(std::raise(c.signal_number), 0);
            EXPECT_TRUE(received.empty()) << "ran inside the signal handler";
            // A signal that must not arrive is judged once a later one that must has arrived.
            const int witness = c.arrives ? c.signal_number : SIGTERM;
            if (!c.arrives) {
                ASSERT_EQ(std::raise(witness), 0);
            }
            EXPECT_TRUE(QTest::qWaitFor([&] { return !received.empty(); }, 2000));
            EXPECT_EQ(received, std::vector<int>{witness}) << c.signal_number;
        }
        EXPECT_EQ(action_of(c.signal_number), c.before) << c.signal_number;
    }
}

// The normal path is stuck (the handler does nothing); a second SIGINT or SIGTERM still ends the
// process, with the code a shell gives a program the signal killed.
TEST(TerminationSignalsDeathTest, ASecondSignalWhileEndingEndsAtOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        int first;
        int second;
    } cases[] = {{SIGINT, SIGINT}, {SIGTERM, SIGTERM}, {SIGHUP, SIGINT}, {SIGINT, SIGTERM}};
    for (const auto& c : cases) {
        EXPECT_EXIT(
            {
                bool first_arrived = false;
                ui::TerminationSignals termination([&](int) { first_arrived = true; });
                std::raise(c.first);
                if (!QTest::qWaitFor([&] { return first_arrived; }, 5000)) std::exit(2);
                std::raise(c.second);
                std::fprintf(stderr, "still running");
                std::exit(0);
            },
            ::testing::ExitedWithCode(128 + c.second), "")
            << c.first << " then " << c.second;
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
