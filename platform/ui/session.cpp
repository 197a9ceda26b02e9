// Window bookkeeping and the posted request to end the program.
#include "platform/ui/session.h"

#include <QMetaObject>
#include <chrono>

#include "platform/ui/window_manager.h"

namespace ui {

namespace {

// How long the first window waits for the window manager to announce its frame. Managers answer
// within milliseconds; a missing answer only costs the frame's size at the first appearance.
constexpr std::chrono::milliseconds kFrameAnswerLimit{500};

}  // namespace

std::optional<QMargins> ask_window_manager_for_frame() {
    return announced_frame(kFrameAnswerLimit);
}

Session::Session(ShellOpener& shell, FrameQuestion ask_frame)
    : shell_(shell), ask_frame_(std::move(ask_frame)) {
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

QMargins Session::window_manager_frame() {
    if (!frame_asked_) {
        frame_asked_ = true;
        if (ask_frame_) frame_ = ask_frame_();
    }
    return frame_.value_or(QMargins());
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
