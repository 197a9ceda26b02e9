// One program run's window bookkeeping: which top-level windows exist, the shell opener they share,
// and the request to end the program once the last of them is gone.
#pragma once

#include <QApplication>
#include <QMargins>
#include <functional>
#include <optional>

#include "platform/ui/shell.h"

namespace ui {

class Window;

// Asks the window manager which frame it puts around a top-level window; nothing when it does
// not say.
using FrameQuestion = std::function<std::optional<QMargins>()>;

// The question as the desktop answers it: the X11 window manager of the display, waited for a
// short while; elsewhere nothing.
std::optional<QMargins> ask_window_manager_for_frame();

class Session {
  public:
    explicit Session(ShellOpener& shell, FrameQuestion ask_frame = &ask_window_manager_for_frame);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    ShellOpener& shell() { return shell_; }

    // Number of windows created through this session and not yet destroyed.
    int window_count() const { return window_count_; }
    // True once the last window was destroyed and the end of the program was requested.
    bool quit_requested() const { return quit_requested_; }

    // Runs the message loop until the end of the program was requested; returns its exit code.
    int run();
    // Ends the program with `exit_code` whatever windows are open, as a terminating signal asks:
    // no window's close handler runs. The windows go when their owners destroy them.
    void end(int exit_code);

    // The frame the window manager gives a top-level window. Asked the first time only: the
    // answer is the same for every window of the display, and asking may take a while.
    QMargins window_manager_frame();

    void window_created(Window&);
    void window_destroyed(Window&);

  private:
    ShellOpener& shell_;
    FrameQuestion ask_frame_;
    std::optional<QMargins> frame_;
    bool frame_asked_ = false;
    int window_count_ = 0;
    bool quit_requested_ = false;
    bool ended_ = false;
    int exit_code_ = 0;
};

}  // namespace ui
