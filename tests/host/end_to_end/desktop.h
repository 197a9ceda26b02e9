// End-to-end tests run where users run the program: a virtual X screen (Xvfb) with a window
// manager (openbox). VirtualDesktop starts both and answers what a user would see: which windows
// a process shows, where and how large with their frames, and the screen's pixels. Its tools are
// the X utilities a test machine has installed (xdotool, xprop); a missing one fails the test.
#pragma once

#include <QImage>
#include <QMargins>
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

class VirtualDesktop {
  public:
    VirtualDesktop() = default;
    ~VirtualDesktop();
    VirtualDesktop(const VirtualDesktop&) = delete;
    VirtualDesktop& operator=(const VirtualDesktop&) = delete;

    // Starts the X server and the window manager and waits until both serve. Returns an empty
    // text, or what went wrong.
    QString start();

    const QString& display() const { return display_; }
    // The environment for programs shown on this desktop: DISPLAY, Qt on X11, silent SDL audio,
    // the C locale whatever the tests run under.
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

  private:
    QTemporaryDir screen_dir_;
    QProcess server_;
    QProcess window_manager_;
    QString display_;
};

}  // namespace e2e
