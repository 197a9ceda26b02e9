// End-to-end tests run where users run the program: a virtual X screen (Xvfb) with a window
// manager (openbox), or a Wayland compositor (weston) shown on that screen. VirtualDesktop starts
// them and answers what a user would see: which windows a process shows, where and how large with
// their frames (X11 only: a Wayland client's windows are seen only as pixels), and the screen's
// pixels. Its tools are the X utilities a test machine has installed (xdotool, xprop) and weston;
// a missing one fails the test.
#pragma once

#include <QColor>
#include <QImage>
#include <QMargins>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <optional>

namespace e2e {

inline constexpr int kScreenWidth = 1024;
inline constexpr int kScreenHeight = 768;

// Checks `ready` every 20 ms until it holds or `limit_ms` have passed; true when it held.
bool wait_for(const std::function<bool()>& ready, int limit_ms);

// An X window as the window manager shows it.
struct ShownWindow {
    QString id;      // the client window, as xdotool and xprop name it
    QRect client;    // in screen coordinates
    QMargins frame;  // the window manager's frame around it (left, top, right, bottom)
    QRect outer() const { return client.marginsAdded(frame); }
};

// The background weston's shell paints where no window is, set in its configuration.
inline constexpr QRgb kWestonBackground = 0xff204060;

enum class Compositor {
    kOpenbox,  // an X11 window manager: programs run on X11
    kWeston,   // a Wayland compositor filling the X screen: programs run natively on Wayland
};

class VirtualDesktop {
  public:
    explicit VirtualDesktop(Compositor compositor = Compositor::kOpenbox)
        : compositor_(compositor) {}
    ~VirtualDesktop();
    VirtualDesktop(const VirtualDesktop&) = delete;
    VirtualDesktop& operator=(const VirtualDesktop&) = delete;

    // Starts the X server and the window manager or compositor and waits until both serve.
    // Returns an empty text, or what went wrong.
    QString start();

    const QString& display() const { return display_; }
    // The environment for programs shown on this desktop: DISPLAY and Qt on X11, or the Wayland
    // socket and Qt on Wayland; silent SDL audio; the C locale, whatever the tests run under.
    QProcessEnvironment environment() const;
    // The whole screen as it is now; null when it cannot be read.
    QImage screen() const;

    // Runs an X utility (xdotool, xprop...) on this display; its standard output, trimmed.
    QString run_tool(const QString& tool, const QStringList& arguments) const;

    // The visible top-level windows of process `pid`, in no particular order.
    std::vector<ShownWindow> windows_of(qint64 pid) const;
    // The visible window of `pid` whose title is `title`.
    std::optional<ShownWindow> window_titled(qint64 pid, const QString& title) const;
    // The window with id `id`, or nothing once it is gone or hidden.
    std::optional<ShownWindow> window(const QString& id) const;

    // Presses and holds, or releases, a key on the focused window (xdotool key names).
    void key_down(const QString& key) const;
    void key_up(const QString& key) const;
    // Asks the window manager to close the window, as Alt+F4 does in openbox.
    void close_through_window_manager(const QString& id) const;
    // Moves the pointer to `point` on the screen and clicks the left button there.
    void click(const QPoint& point) const;

  private:
    QString start_openbox();
    QString start_weston();
    QString launch_weston(const QString& config_file);

    Compositor compositor_;
    QTemporaryDir screen_dir_;
    QTemporaryDir runtime_dir_;  // weston's socket
    QProcess server_;
    QProcess window_manager_;
    QString display_;
};

}  // namespace e2e
