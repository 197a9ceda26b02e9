// Xvfb picks its own free display (-displayfd) and keeps its screen in an XWD file (-fbdir);
// openbox is ready once it has announced itself on the root window, weston once its socket exists
// and its background fills the screen. The screen is read from
// that file, which holds what the screen shows: `xwd -root` on the same server gives Qt's popup
// menus (override-redirect, save-under windows) as black boxes, while the file, `xwd -id` of
// the menu and ImageMagick's `import -window root` show them drawn.
#include "desktop.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include "screen_checks.h"
#include "xwd_image.h"

namespace e2e {

namespace {

constexpr int kStartLimitMs = 20000;
constexpr int kFollowLimitMs = 3000;

// "_NET_FRAME_EXTENTS(CARDINAL) = 1, 1, 20, 5": left, right, top, bottom.
std::optional<QMargins> parse_frame_extents(const QString& text) {
    const qsizetype equals = text.indexOf('=');
    if (equals < 0) return std::nullopt;
    const QStringList values = text.mid(equals + 1).split(',');
    if (values.size() != 4) return std::nullopt;
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = values[i].trimmed().toInt(&ok);
        if (!ok) return std::nullopt;
    }
    return QMargins(v[0], v[2], v[1], v[3]);
}

void stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished();
    }
}

}  // namespace

bool wait_for(const std::function<bool()>& ready, int limit_ms) {
    QElapsedTimer clock;
    clock.start();
    while (!ready()) {
        if (clock.elapsed() > limit_ms) return false;
        QThread::msleep(20);
    }
    return true;
}

VirtualDesktop::~VirtualDesktop() {
    stop(window_manager_);
    stop(server_);
}

namespace {
// Under weston the X screen is a little wider than weston's window: the pointer waits there while
// weston starts, so that its first move into the window is an entry that weston sees. A pointer
// already inside when weston maps its window may enter before weston listens, and weston then
// ignores it for good.
constexpr int kPointerParkingWidth = 8;
}  // namespace

QString VirtualDesktop::start() {
    if (!screen_dir_.isValid()) return QStringLiteral("no folder for the screen file");
    const int x_screen_width =
        kScreenWidth + (compositor_ == Compositor::kWeston ? kPointerParkingWidth : 0);
    server_.start(
        QStringLiteral("Xvfb"),
        {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
         QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(x_screen_width).arg(kScreenHeight),
         QStringLiteral("-fbdir"), screen_dir_.path(), QStringLiteral("-nolisten"),
         QStringLiteral("tcp"),
         // Without it the server resets when its last client leaves, turning away a
         // program that connects during the reset.
         QStringLiteral("-noreset")});
    if (!server_.waitForStarted(kStartLimitMs)) return QStringLiteral("Xvfb does not start");
    // The server writes its display number once it listens.
    // QProcess reads a child's output only when asked to wait for it.
    const bool told = wait_for(
        [&] {
            server_.waitForReadyRead(50);
            return server_.canReadLine() || server_.state() != QProcess::Running;
        },
        kStartLimitMs);
    if (!told || !server_.canReadLine()) {
        return QStringLiteral("Xvfb gave no display: ") +
               QString::fromLocal8Bit(server_.readAllStandardError());
    }
    display_ = QStringLiteral(":") + QString::fromLatin1(server_.readLine()).trimmed();

    return compositor_ == Compositor::kOpenbox ? start_openbox() : start_weston();
}

QString VirtualDesktop::start_openbox() {
    QProcessEnvironment with_display = QProcessEnvironment::systemEnvironment();
    with_display.insert(QStringLiteral("DISPLAY"), display_);
    window_manager_.setProcessEnvironment(with_display);
    window_manager_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!window_manager_.waitForStarted(kStartLimitMs))
        return QStringLiteral("openbox does not start");
    const bool managing = wait_for(
        [&] {
            return window_manager_.state() != QProcess::Running ||
                   run_tool(QStringLiteral("xprop"),
                            {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                       .contains(QLatin1String("window id"));
        },
        kStartLimitMs);
    if (!managing || window_manager_.state() != QProcess::Running) {
        return QStringLiteral("openbox does not manage the screen: ") +
               QString::fromLocal8Bit(window_manager_.readAllStandardError());
    }
    return {};
}

QString VirtualDesktop::start_weston() {
    if (!runtime_dir_.isValid()) return QStringLiteral("no runtime folder for weston");
    // A plain background and no panel, so that a window is every pixel that is not background;
    // no animations, so that a window is whole when first seen; no on-screen keyboard.
    QFile config(runtime_dir_.filePath(QStringLiteral("weston.ini")));
    if (!config.open(QIODevice::WriteOnly)) return QStringLiteral("cannot write weston.ini");
    config.write(QStringLiteral("[core]\nidle-time=0\n\n"
                                "[shell]\nbackground-color=0x%1\npanel-position=none\n"
                                "locking=false\nanimation=none\nclose-animation=none\n"
                                "startup-animation=none\nfocus-animation=none\n\n"
                                "[input-method]\npath=\n")
                     .arg(kWestonBackground, 8, 16, QLatin1Char('0'))
                     .toUtf8());
    config.close();

    return launch_weston(config.fileName());
}

QString VirtualDesktop::launch_weston(const QString& config_file) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display_);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_dir_.path());
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    window_manager_.setProcessEnvironment(environment);
    run_tool(QStringLiteral("xdotool"),
             {QStringLiteral("mousemove"), QString::number(kScreenWidth + kPointerParkingWidth / 2),
              QString::number(kScreenHeight / 2)});
    window_manager_.start(
        QStringLiteral("weston"),
        {QStringLiteral("--backend=x11-backend.so"), QStringLiteral("--socket=keypiano-test"),
         QStringLiteral("--width=%1").arg(kScreenWidth),
         QStringLiteral("--height=%1").arg(kScreenHeight),
         QStringLiteral("--config=") + config_file});
    if (!window_manager_.waitForStarted(kStartLimitMs))
        return QStringLiteral("weston does not start");
    // Serving once its socket exists and its shell has painted the background.
    const bool serving = wait_for(
        [&] {
            if (window_manager_.state() != QProcess::Running) return true;
            if (!QFile::exists(runtime_dir_.filePath(QStringLiteral("keypiano-test"))))
                return false;
            const QImage picture = screen();
            return !picture.isNull() && picture.pixel(kScreenWidth - 1, 0) == kWestonBackground &&
                   picture.pixel(0, kScreenHeight - 1) == kWestonBackground;
        },
        kStartLimitMs);
    if (!serving || window_manager_.state() != QProcess::Running) {
        return QStringLiteral("weston does not serve: ") +
               QString::fromLocal8Bit(window_manager_.readAllStandardError());
    }
    // Now it listens: the pointer enters its window at the corner, where it stays out of the
    // way, and the keyboard follows the pointer into it.
    run_tool(QStringLiteral("xdotool"),
             {QStringLiteral("mousemove"), QStringLiteral("0"), QStringLiteral("0")});
    return {};
}

QProcessEnvironment VirtualDesktop::environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (compositor_ == Compositor::kOpenbox) {
        environment.insert(QStringLiteral("DISPLAY"), display_);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    } else {
        // Without DISPLAY nothing can fall back to X11 unseen.
        environment.remove(QStringLiteral("DISPLAY"));
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"),
                           runtime_dir_.filePath(QStringLiteral("keypiano-test")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    }
    environment.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    // The program's texts follow the user's language: the tests see the Chinese source texts
    // unless a test asks for another language.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) {
        environment.remove(QLatin1String(name));
    }
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    return environment;
}

QImage VirtualDesktop::screen() const {
    const QImage whole = read_xwd_screen(screen_dir_.filePath(QStringLiteral("Xvfb_screen0")));
    // What weston shows, without the pointer's parking strip.
    if (compositor_ == Compositor::kWeston && !whole.isNull())
        return whole.copy(0, 0, kScreenWidth, kScreenHeight);
    return whole;
}

QString VirtualDesktop::run_tool(const QString& tool, const QStringList& arguments) const {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display_);
    process.setProcessEnvironment(environment);
    process.start(tool, arguments);
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

std::optional<ShownWindow> VirtualDesktop::window(const QString& id) const {
    // xwininfo, not xdotool: xdotool's geometry of a framed window is off by the frame's offset.
    const QString info = run_tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
    if (!info.contains(QLatin1String("Map State: IsViewable"))) return std::nullopt;
    const char* names[4] = {
        "Absolute upper-left X:", "Absolute upper-left Y:", "Width:", "Height:"};
    int values[4] = {0, 0, 0, 0};
    int found = 0;
    for (const QString& line : info.split('\n')) {
        const QString text = line.trimmed();
        for (int i = 0; i < 4; ++i) {
            if (text.startsWith(QLatin1String(names[i]))) {
                values[i] = text.mid(int(strlen(names[i]))).trimmed().toInt();
                ++found;
            }
        }
    }
    if (found != 4) return std::nullopt;
    const auto frame = parse_frame_extents(
        run_tool(QStringLiteral("xprop"),
                 {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")}));
    return ShownWindow{id, QRect(values[0], values[1], values[2], values[3]),
                       frame.value_or(QMargins())};
}

std::vector<ShownWindow> VirtualDesktop::windows_of(qint64 pid) const {
    std::vector<ShownWindow> shown;
    const QString ids = run_tool(QStringLiteral("xdotool"),
                                 {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                  QStringLiteral("--pid"), QString::number(pid)});
    for (const QString& id : ids.split('\n', Qt::SkipEmptyParts)) {
        if (auto w = window(id)) shown.push_back(*w);
    }
    return shown;
}

std::optional<ShownWindow> VirtualDesktop::window_titled(qint64 pid, const QString& title) const {
    for (const ShownWindow& w : windows_of(pid)) {
        const QString name =
            run_tool(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), w.id});
        if (name == title) return w;
    }
    return std::nullopt;
}

void VirtualDesktop::key_down(const QString& key) const {
    run_tool(QStringLiteral("xdotool"), {QStringLiteral("keydown"), key});
}

void VirtualDesktop::key_up(const QString& key) const {
    run_tool(QStringLiteral("xdotool"), {QStringLiteral("keyup"), key});
}

void VirtualDesktop::click(const QPoint& point) const {
    const auto move_to = [&](const QPoint& where) {
        run_tool(
            QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QString::number(where.x()), QString::number(where.y())});
    };
    if (compositor_ == Compositor::kWeston) {
        // Weston on X11 now and then takes a pointer move late, and a click then lands where it
        // last saw the pointer. Weston draws the pointer into the screen: the click waits until
        // the pointer is drawn at its place, moved there again while it is not.
        const QRect under_pointer(point, QSize(12, 16));
        const QImage before = screen();
        int moves = 0;
        wait_for(
            [&] {
                move_to(point + QPoint(moves++ % 2, 0));
                move_to(point);
                return difference(before, screen(), under_pointer).pixels > 0;
            },
            kFollowLimitMs);
    } else {
        move_to(point);
    }
    run_tool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
}

void VirtualDesktop::close_through_window_manager(const QString& id) const {
    run_tool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                                         id, QStringLiteral("key"), QStringLiteral("alt+F4")});
}

}  // namespace e2e
