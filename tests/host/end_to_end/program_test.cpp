// The real program on a virtual screen with a window manager, as a user sees it: where its
// windows appear and how large, the piano on screen, a letter key, closing through the window
// manager, ending on a signal, odd and read-only program folders, the command line, and the
// start-up trace the start-up benchmark reads.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QThread>
#include <csignal>
#include <iostream>

#include "desktop.h"
#include "program_runner.h"
#include "project_version.h"
#include "screen_checks.h"
#include "tests/support/program_run.h"

namespace e2e {
namespace {

constexpr int kEndLimitMs = 5000;

// Outer rectangles as the program lays them out: the main window keeps the corner of a centred
// 365 by 266 window and grows to 655 by 412; the score window is centred at 380 by 250.
const QRect kMainWindow((kScreenWidth - 365) / 2, (kScreenHeight - 266) / 2, 655, 412);
const QRect kScoreWindow((kScreenWidth - 380) / 2, (kScreenHeight - 250) / 2, 380, 250);

class Program : public ::testing::Test {
  protected:
    void SetUp() override {
        const QString failure = desktop_.start();
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    }

    // Starts the program and waits for its main window with the piano on screen.
    void start_until_piano(ProgramRunner& program) {
        const QString failure = program.start();
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        main_ = program.wait_for_main_window(kAppearLimitMs);
        ASSERT_TRUE(main_.has_value())
            << "the main window never appeared: " << program.errors().toStdString();
        ASSERT_TRUE(wait_for([&] { return shows_piano(desktop_.screen(), movie_area(*main_)); },
                             kPianoLimitMs))
            << "the piano never showed: " << program.errors().toStdString();
    }

    VirtualDesktop desktop_;
    std::optional<ShownWindow> main_;
};

TEST_F(Program, AppearsAtItsSizeAndPlaceWithThePianoAndALetterKeyMovesOnlyItsKey) {
    ProgramRunner program(desktop_);
    QElapsedTimer since_start;
    since_start.start();
    ASSERT_TRUE(program.start().isEmpty());
    const std::optional<ShownWindow> first = program.wait_for_main_window(kAppearLimitMs);
    ASSERT_TRUE(first.has_value()) << program.errors().toStdString();
    // The first sight already has the outer size and corner, frame included; nothing jumps after.
    EXPECT_EQ(first->outer(), kMainWindow)
        << "client " << first->client.x() << ',' << first->client.y() << ' '
        << first->client.width() << 'x' << first->client.height();
    EXPECT_FALSE(first->frame.isNull()) << "the window manager framed nothing";
    // Deployment is over before the window is shown.
    EXPECT_EQ(program.program_folder().entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("keypiano")});

    main_ = first;
    QImage frame;
    ASSERT_TRUE(wait_for(
        [&] {
            frame = desktop_.screen();
            return shows_piano(frame, movie_area(*main_));
        },
        kPianoLimitMs))
        << "the browser box shows no piano";
    const qint64 startup_ms = since_start.elapsed();
    frame.save(QStringLiteral(KEYPIANO_BINARY_DIR "/tests/host/keypiano-screen.png"));
    const std::optional<ShownWindow> later = desktop_.window(first->id);
    ASSERT_TRUE(later.has_value());
    EXPECT_EQ(later->outer(), kMainWindow) << "the window moved or changed size after it appeared";

    // The piano stands still once loaded; then H goes down and up again.
    QImage idle;
    wait_for(
        [&] {
            idle = desktop_.screen();
            QThread::msleep(300);
            return difference(idle, desktop_.screen(), movie_area(*main_)).pixels == 0;
        },
        5000);
    desktop_.key_down(QStringLiteral("h"));
    Difference pressed;
    EXPECT_TRUE(wait_for(
        [&] {
            pressed = difference(idle, desktop_.screen(), movie_area(*main_));
            return pressed.pixels > 20;
        },
        5000))
        << "holding H changed nothing in the picture";
    // One key of 26 across the piano: the change is far narrower than the keyboard.
    EXPECT_LT(pressed.bounds.width(), movie_area(*main_).width() / 8)
        << "holding H changed pixels from x " << pressed.bounds.left() << " to "
        << pressed.bounds.right();
    desktop_.key_up(QStringLiteral("h"));
    EXPECT_TRUE(wait_for(
        [&] { return difference(idle, desktop_.screen(), movie_area(*main_)).pixels == 0; }, 5000))
        << "releasing H did not bring back the idle piano";

    std::cout << "start to first piano frame: " << startup_ms << " ms" << std::endl;
    RecordProperty("startup_ms", int(startup_ms));
    EXPECT_EQ(program.process().state(), QProcess::Running);
}

TEST_F(Program, TheScoreWindowAppearsCentredAtItsOuterSize) {
    ProgramRunner program(desktop_);
    start_until_piano(program);
    // A click on the score button (client 176, 0, 56 by 18).
    const QPoint button = main_->client.topLeft() + QPoint(176 + 28, 9);
    desktop_.run_tool(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QString::number(button.x()),
                       QString::number(button.y()), QStringLiteral("click"), QStringLiteral("1")});
    std::optional<ShownWindow> score;
    ASSERT_TRUE(wait_for(
        [&] {
            for (const ShownWindow& w : desktop_.windows_of(program.pid())) {
                if (w.id != main_->id) score = w;
            }
            return score.has_value();
        },
        10000))
        << "the score window never appeared";
    EXPECT_EQ(score->outer(), kScoreWindow);
}

TEST_F(Program, AWindowManagerCloseOpensTheSponsorOnceAndEndsWithExitZero) {
    ProgramRunner program(desktop_);
    start_until_piano(program);
    desktop_.close_through_window_manager(main_->id);
    const std::optional<int> exit_code = program.wait_for_exit(kEndLimitMs);
    ASSERT_TRUE(exit_code.has_value())
        << "the program did not end: " << program.errors().toStdString();
    EXPECT_EQ(*exit_code, 0);
    EXPECT_EQ(program.opened_addresses(),
              QStringList{QStringLiteral("http://orvelle-art.example")});
}

TEST_F(Program, TerminationSignalsEndItPromptlyAndCleanly) {
    const struct {
        int signal_number;
        const char* name;
        // Started as `nohup keypiano &` does, and the terminal closed before the signal.
        bool under_nohup;
    } cases[] = {{SIGTERM, "SIGTERM", false},
                 {SIGINT, "SIGINT", false},
                 {SIGHUP, "SIGHUP", false},
                 {SIGTERM, "SIGHUP under nohup, then SIGTERM", true}};
    for (const auto& c : cases) {
        ProgramRunner program(desktop_);
        if (c.under_nohup) program.ignore_hangup();
        start_until_piano(program);
        // SIGHUP goes first: were it taken, the program would end with 129.
        if (c.under_nohup) ::kill(pid_t(program.pid()), SIGHUP);
        ::kill(pid_t(program.pid()), c.signal_number);
        const std::optional<int> exit_code = program.wait_for_exit(kEndLimitMs);
        ASSERT_TRUE(exit_code.has_value()) << c.name << " did not end the program";
        EXPECT_EQ(*exit_code, 128 + c.signal_number) << c.name;
        EXPECT_TRUE(program.opened_addresses().isEmpty()) << c.name << " opened a web page";
        EXPECT_FALSE(program.errors().contains(QLatin1String("Abort"))) << c.name;
    }
}

TEST_F(Program, ASignalDuringStartUpLeavesNoMovieFile) {
    ProgramRunner program(desktop_);
    ASSERT_TRUE(program.start().isEmpty());
    // The movie file lives beside the program for about a tenth of a second before the window
    // shows: a signal in that time still ends the run with the file deleted.
    const QString movie_file = program.program_folder().filePath(QStringLiteral("1.swf"));
    ASSERT_TRUE(wait_for([&] { return QFile::exists(movie_file); }, kAppearLimitMs))
        << "the movie file never appeared";
    ::kill(pid_t(program.pid()), SIGTERM);
    const std::optional<int> exit_code = program.wait_for_exit(kEndLimitMs);
    ASSERT_TRUE(exit_code.has_value()) << "SIGTERM did not end the program";
    EXPECT_EQ(*exit_code, 128 + SIGTERM);
    EXPECT_FALSE(QFile::exists(movie_file));
}

TEST_F(Program, AFolderNamedLikeTheMovieFileDoesNotStopThePiano) {
    ProgramRunner program(desktop_);
    ASSERT_TRUE(program.program_folder().mkdir(QStringLiteral("1.swf")));
    start_until_piano(program);
    EXPECT_EQ(program.process().state(), QProcess::Running);
}

TEST_F(Program, AReadOnlyProgramFolderRunByAnOrdinaryUserStillShowsThePiano) {
    ProgramRunner program(desktop_, ProgramFolder::kReadOnly);
    start_until_piano(program);
    EXPECT_EQ(program.program_folder().entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("keypiano")});
    ::kill(pid_t(program.pid()), SIGTERM);
    EXPECT_EQ(program.wait_for_exit(kEndLimitMs), 128 + SIGTERM);
}

// Installed, the program's folder is the system's: even root, who could write there, must not.
TEST_F(Program, InstalledItWritesNothingIntoItsFolderAndStillShowsThePiano) {
    ProgramRunner program(desktop_, ProgramFolder::kInstalled);
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(program.program_folder().path()),
                                  IN_CREATE | IN_MOVED_TO),
              0);
    start_until_piano(program);
    QStringList created;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t size; (size = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (char* at = buffer; at < buffer + size;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if (event->len > 0) created << QString::fromLocal8Bit(event->name);
            at += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watch);
    created.removeAll(QStringLiteral("keypiano"));  // the copy the test starts
    EXPECT_TRUE(created.isEmpty()) << created.join(' ').toStdString();
    ::kill(pid_t(program.pid()), SIGTERM);
    EXPECT_EQ(program.wait_for_exit(kEndLimitMs), 128 + SIGTERM);
    EXPECT_TRUE(QDir(program.runtime_folder())
                    .entryList({QStringLiteral("keypiano-*")}, QDir::AllEntries)
                    .isEmpty())
        << "the private folder stays behind";
}

TEST_F(Program, TellsTheDesktopItsNames) {
    ProgramRunner program(desktop_);
    start_until_piano(program);
    const auto property = [&](const char* name) {
        return desktop_.run_tool(QStringLiteral("xprop"),
                                 {QStringLiteral("-id"), main_->id, QLatin1String(name)});
    };
    // Window lists match the window to the installed desktop file by its name, else its class.
    EXPECT_EQ(property("WM_CLASS"),
              QStringLiteral("WM_CLASS(STRING) = \"keypiano\", \"keypiano\""));
    for (const char* name : {"_KDE_NET_WM_DESKTOP_FILE", "_GTK_APPLICATION_ID"}) {
        EXPECT_EQ(property(name),
                  QLatin1String(name) + QStringLiteral("(UTF8_STRING) = \"org.example.keypiano\""));
    }
    EXPECT_TRUE(property("_NET_WM_ICON").contains(QLatin1String("Icon")))
        << "the window carries no icon";
}

TEST_F(Program, TheStartUpTraceTellsEachStepOnceInOrderAndOnlyWhenAskedFor) {
    const QStringList steps{"main",  "application", "window-created",      "movie-deployed",
                            "shown", "mapped",      "first-frame-painted", "frame-4-painted"};
    for (const bool asked : {false, true}) {
        SCOPED_TRACE(asked ? "asked for" : "not asked for");
        ProgramRunner program(desktop_);
        if (asked) program.set_variable(QStringLiteral("KEYPIANO_STARTUP_TRACE"), "1");
        start_until_piano(program);
        // The piano frame is painted by the time it shows; its line may come just after.
        if (asked) wait_for([&] { return program.errors().contains("frame-4-painted"); }, 5000);
        QMap<QString, double> at;  // seconds on the real-time clock, per step
        int lines = 0;
        for (const QString& line : program.errors().split('\n')) {
            const QStringList fields = line.split(' ');
            if (fields.first() != "keypiano-startup") continue;
            ++lines;
            ASSERT_EQ(fields.size(), 4) << line.toStdString();
            EXPECT_FALSE(at.contains(fields[1])) << "twice: " << line.toStdString();
            at[fields[1]] = fields[2].toDouble() / 1e9;
        }
        if (!asked) {
            EXPECT_EQ(lines, 0);
            continue;
        }
        for (int i = 0; i < steps.size(); ++i) {
            ASSERT_TRUE(at.contains(steps[i])) << steps[i].toStdString() << " missing";
            if (i > 0) {
                EXPECT_LE(at[steps[i - 1]], at[steps[i]]) << steps[i].toStdString();
            }
        }
        // The clock is the system's: the steps lie within the last minute.
        const double now = double(QDateTime::currentMSecsSinceEpoch()) / 1e3;
        EXPECT_LT(now - at["main"], 60);
        EXPECT_GE(now, at["frame-4-painted"]);
    }
}

TEST(ProgramCommandLine, HelpAndVersionWorkWithoutADisplay) {
    QProcessEnvironment no_display = QProcessEnvironment::systemEnvironment();
    no_display.remove(QStringLiteral("DISPLAY"));
    no_display.remove(QStringLiteral("WAYLAND_DISPLAY"));
    no_display.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // In the language the texts are written in; the English one is tested with the translation.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) {
        no_display.remove(QLatin1String(name));
    }
    no_display.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    const QString program = QStringLiteral(KEYPIANO_BINARY_DIR "/host/keypiano");

    const ProgramRun help = run_program(program, {QStringLiteral("--help")}, no_display);
    ASSERT_TRUE(help.finished);
    EXPECT_FALSE(help.crashed);
    EXPECT_EQ(help.exit_code, 0) << help.err.toStdString();
    EXPECT_TRUE(help.out.startsWith("用法：keypiano")) << help.out.toStdString();

    const ProgramRun version = run_program(
        program, {QStringLiteral("an-ignored-argument"), QStringLiteral("--version")}, no_display);
    ASSERT_TRUE(version.finished);
    EXPECT_EQ(version.exit_code, 0) << version.err.toStdString();
    EXPECT_EQ(version.out.toStdString(), std::string("keypiano ") + kProjectVersion + "\n");
    EXPECT_EQ(version.err, "");
}

}  // namespace
}  // namespace e2e
