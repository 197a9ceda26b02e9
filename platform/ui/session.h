// One program run's window bookkeeping: which top-level windows exist, the shell opener they share,
// and the request to end the program once the last of them is gone.
#pragma once

#include <QApplication>

#include "platform/ui/shell.h"

namespace ui {

class Window;

class Session {
  public:
    explicit Session(ShellOpener& shell);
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

    void window_created(Window&);
    void window_destroyed(Window&);

  private:
    ShellOpener& shell_;
    int window_count_ = 0;
    bool quit_requested_ = false;
    bool ended_ = false;
    int exit_code_ = 0;
};

}  // namespace ui
