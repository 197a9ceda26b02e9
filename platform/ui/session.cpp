// Window bookkeeping and the posted request to end the program.
#include "platform/ui/session.h"

#include <QMetaObject>

namespace ui {

Session::Session(ShellOpener& shell) : shell_(shell) {
    // The program ends when its last window is destroyed, not when the last visible one closes.
    QApplication::setQuitOnLastWindowClosed(false);
}

int Session::run() {
    if (quit_requested_) return 0;
    return QApplication::exec();
}

void Session::window_created(Window&) {
    ++window_count_;
    quit_requested_ = false;
}

void Session::window_destroyed(Window&) {
    if (--window_count_ > 0) return;
    quit_requested_ = true;
    // Posted, like a quit message: a loop that is running ends when it takes it; if none runs yet,
    // run() sees the flag and returns at once.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

}  // namespace ui
