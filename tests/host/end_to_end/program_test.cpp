// Starts the real program on a virtual X display: the window appears where it should, shows the
// piano, answers a letter key, and leaves no movie file behind.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <iostream>
#include <optional>
#include <set>

#include "xwd_image.h"

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

// Waits for `ready` to hold, checking every 20 ms, for at most `limit_ms`.
template <class Ready>
bool wait_for(Ready ready, int limit_ms) {
    QElapsedTimer clock;
    clock.start();
    while (!ready()) {
        if (clock.elapsed() > limit_ms) return false;
        QThread::msleep(20);
    }
    return true;
}

QString run_tool(const QString& display, const QStringList& arguments) {
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral("xdotool"), arguments);
    tool.waitForFinished(10000);
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

// An Xvfb server on a free display, its screen kept in a file.
class VirtualDisplay {
  public:
    bool start() {
        if (!screen_dir_.isValid()) return false;
        for (int number = 73; number < 140; ++number) {
            if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) ||
                QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number))) {
                continue;
            }
            server_.start(
                QStringLiteral("Xvfb"),
                {QStringLiteral(":%1").arg(number), QStringLiteral("-screen"), QStringLiteral("0"),
                 QStringLiteral("%1x%2x24").arg(kScreenWidth).arg(kScreenHeight),
                 QStringLiteral("-fbdir"), screen_dir_.path(), QStringLiteral("-nolisten"),
                 QStringLiteral("tcp"),
                 // Without it the server resets when the readiness probe disconnects, and a
                 // program connecting during the reset is turned away.
                 QStringLiteral("-noreset")});
            if (!server_.waitForStarted(10000)) return false;
            name_ = QStringLiteral(":%1").arg(number);
            // Ready once a client can connect and read the screen's size.
            if (wait_for(
                    [&] {
                        return server_.waitForFinished(1) ||
                               run_tool(name_, {QStringLiteral("getdisplaygeometry")}) ==
                                   QStringLiteral("%1 %2").arg(kScreenWidth).arg(kScreenHeight);
                    },
                    10000) &&
                server_.state() == QProcess::Running) {
                return true;
            }
            server_.kill();
            server_.waitForFinished();
        }
        return false;
    }
    ~VirtualDisplay() {
        server_.terminate();
        if (!server_.waitForFinished(3000)) server_.kill();
    }
    const QString& name() const { return name_; }
    QImage screen() const {
        return read_xwd_screen(screen_dir_.filePath(QStringLiteral("Xvfb_screen0")));
    }

  private:
    QTemporaryDir screen_dir_;
    QProcess server_;
    QString name_;
};

std::optional<QRect> window_rect_of(const QString& display, qint64 pid) {
    const QString ids =
        run_tool(display, {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                           QStringLiteral("--pid"), QString::number(pid)});
    if (ids.isEmpty()) return std::nullopt;
    const QString shell = run_tool(display, {QStringLiteral("getwindowgeometry"),
                                             QStringLiteral("--shell"), ids.split('\n').first()});
    int values[4] = {-1, -1, -1, -1};
    const char* names[4] = {"X=", "Y=", "WIDTH=", "HEIGHT="};
    for (const QString& line : shell.split('\n')) {
        for (int i = 0; i < 4; ++i) {
            if (line.startsWith(QLatin1String(names[i])))
                values[i] = line.mid(int(strlen(names[i]))).toInt();
        }
    }
    return QRect(values[0], values[1], values[2], values[3]);
}

int distinct_colours(const QImage& image, const QRect& area) {
    std::set<QRgb> colours;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) colours.insert(image.pixel(x, y));
    }
    return int(colours.size());
}

// True when some row of the area crosses a piano keyboard: at least `keys` dark runs, each at
// least 6 pixels wide, between light runs. Text and plain pages have no dark runs that wide.
bool crosses_keyboard(const QImage& image, const QRect& area, int keys) {
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        int runs = 0, dark_length = 0;
        for (int x = inside.left(); x <= inside.right() + 1; ++x) {
            const bool dark = x <= inside.right() && qGray(image.pixel(x, y)) < 90;
            if (dark) {
                ++dark_length;
                continue;
            }
            if (dark_length >= 6) ++runs;
            dark_length = 0;
        }
        if (runs >= keys) return true;
    }
    return false;
}

int differing_pixels(const QImage& a, const QImage& b, const QRect& area) {
    int count = 0;
    const QRect inside = area.intersected(a.rect()).intersected(b.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    }
    return count;
}

long resident_kilobytes(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

TEST(Program, ShowsThePianoOnARealDisplayAndLeavesNoMovieFile) {
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
        GTEST_SKIP() << "needs Xvfb and xdotool";
    }
    QTemporaryDir program_dir;
    const QString program = program_dir.filePath(QStringLiteral("keypiano"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KEYPIANO_BINARY_DIR "/host/keypiano"), program));
    VirtualDisplay display;
    ASSERT_TRUE(display.start());

    QProcess piano;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display.name());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    piano.setProcessEnvironment(environment);
    // Started from elsewhere: the program still works beside its own file.
    piano.setWorkingDirectory(QDir::tempPath());
    QElapsedTimer since_start;
    since_start.start();
    piano.start(program, {});
    ASSERT_TRUE(piano.waitForStarted(10000));

    // Without a window manager the outer rectangle is the client area: 655 by 412 with the corner
    // of a centred 365 by 266 window.
    const QRect expected((kScreenWidth - 365) / 2, (kScreenHeight - 266) / 2, 655, 412);
    std::optional<QRect> shown;
    ASSERT_TRUE(wait_for(
        [&] {
            return piano.waitForFinished(1) ||
                   (shown = window_rect_of(display.name(), piano.processId())).has_value();
        },
        60000))
        << "the main window never appeared";
    ASSERT_TRUE(shown.has_value())
        << "the program ended early: " << piano.readAllStandardError().toStdString();
    EXPECT_EQ(*shown, expected);

    // Deployment is over before the window is shown.
    EXPECT_EQ(QDir(program_dir.path()).entryList(QDir::Files),
              QStringList{QStringLiteral("keypiano")});
#ifndef KEYPIANO_E2E_PIANO
    piano.kill();
    piano.waitForFinished();
    GTEST_SKIP() << "built without the movie player or the movie: the picture is not checked";
#endif

    // The movie lies below the controls at the top edge and above the status bar: a picture of
    // many colours with the piano's keyboard across it.
    const QRect movie_area = expected.adjusted(0, 24, 0, -64);
    QImage first_frame;
    const bool piano_shown = wait_for(
        [&] {
            first_frame = display.screen();
            return !first_frame.isNull() && distinct_colours(first_frame, movie_area) >= 64 &&
                   crosses_keyboard(first_frame, movie_area, 10);
        },
        60000);
    const qint64 startup_ms = since_start.elapsed();
    first_frame.save(QStringLiteral(KEYPIANO_BINARY_DIR "/tests/host/keypiano-screen.png"));
    EXPECT_TRUE(piano_shown) << "the browser box shows no movie picture";

    if (piano_shown) {
        // Let the loading screen give way to the piano, then hold a letter key down.
        QImage idle;
        wait_for(
            [&] {
                QThread::msleep(300);
                idle = display.screen();
                return differing_pixels(idle, display.screen(), movie_area) == 0;
            },
            5000);
        run_tool(display.name(), {QStringLiteral("keydown"), QStringLiteral("h")});
        QImage pressed;
        EXPECT_TRUE(wait_for(
            [&] {
                pressed = display.screen();
                return differing_pixels(idle, pressed, movie_area) > 20;
            },
            5000))
            << "holding H changed nothing in the picture";
        run_tool(display.name(), {QStringLiteral("keyup"), QStringLiteral("h")});
        EXPECT_TRUE(wait_for(
            [&] { return differing_pixels(pressed, display.screen(), movie_area) > 20; }, 5000))
            << "releasing H changed nothing back";
    }

    const long rss = resident_kilobytes(piano.processId());
    std::cout << "start to first piano frame: " << startup_ms << " ms; resident set: " << rss
              << " kB" << std::endl;
    RecordProperty("startup_ms", int(startup_ms));
    RecordProperty("rss_kb", int(rss));
    EXPECT_EQ(piano.state(), QProcess::Running);

    piano.terminate();
    if (!piano.waitForFinished(5000)) piano.kill();
    EXPECT_FALSE(QFile::exists(program_dir.filePath(QStringLiteral("1.swf"))));
}

}  // namespace
