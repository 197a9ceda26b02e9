// The self-pipe: the signal handler may only do async-signal-safe things, so it writes the signal
// number into a pipe whose reading end the event loop watches.
#include "platform/ui/termination_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

namespace ui {

namespace {

constexpr std::array kSignals{SIGINT, SIGTERM, SIGHUP};

// A signal handler reaches nothing but globals; this is the one the handler writes to, set while
// a TerminationSignals exists.
volatile std::sig_atomic_t signal_pipe_write_end = -1;

extern "C" void write_signal_number(int signal_number) {
    const int saved_errno = errno;
    const unsigned char byte = static_cast<unsigned char>(signal_number);
    // A full pipe already holds enough to end the program; the byte may be dropped.
    [[maybe_unused]] const ssize_t written = ::write(signal_pipe_write_end, &byte, 1);
    errno = saved_errno;
}

void set_action(int signal_number, void (*action)(int)) {
    struct sigaction settings {};
    settings.sa_handler = action;
    sigemptyset(&settings.sa_mask);
    settings.sa_flags = SA_RESTART;
    sigaction(signal_number, &settings, nullptr);
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void(int signal_number)> handler)
    : handler_(std::move(handler)) {
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) return;
    signal_pipe_write_end = pipe_[1];
    notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { read_signals(); });
    for (int signal_number : kSignals) set_action(signal_number, &write_signal_number);
}

TerminationSignals::~TerminationSignals() {
    for (int signal_number : kSignals) set_action(signal_number, SIG_DFL);
    signal_pipe_write_end = -1;
    notifier_.reset();
    for (int end : pipe_) {
        if (end >= 0) ::close(end);
    }
}

void TerminationSignals::read_signals() {
    unsigned char numbers[16];
    const ssize_t count = ::read(pipe_[0], numbers, sizeof numbers);
    for (ssize_t i = 0; i < count; ++i) {
        if (handler_) handler_(numbers[i]);
    }
}

}  // namespace ui
