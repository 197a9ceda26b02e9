// Window bookkeeping and the posted request to end the program.
#include "platform/ui/session.h"

#include <QMetaObject>

namespace ui {

Session::Session(ShellOpener& shell) : shell_(shell) {
    // The program ends when its last window is destroyed, not when the last visible one closes.
    QApplication::setQuitOnLastWindowClosed(false);
}

int Session::run() {
    if (quit_requested_) return exit_code_;
    return QApplication::exec();
}

void Session::end(int exit_code) {
    if (ended_) return;
    ended_ = true;
    quit_requested_ = true;
    exit_code_ = exit_code;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [exit_code] { QCoreApplication::exit(exit_code); },
        Qt::QueuedConnection);
}

void Session::window_created(Window&) {
    ++window_count_;
    if (!ended_) quit_requested_ = false;
}

void Session::window_destroyed(Window&) {
    if (--window_count_ > 0 || ended_) return;
    quit_requested_ = true;
    // Posted, like a quit message: a loop that is running ends when it takes it; if none runs yet,
    // run() sees the flag and returns at once.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

}  // namespace ui
