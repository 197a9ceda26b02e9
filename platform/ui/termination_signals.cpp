// The self-pipe: the signal handler may only do async-signal-safe things, so it writes the signal
// number into a pipe whose reading end the event loop watches.
#include "platform/ui/termination_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace ui {

namespace {

constexpr std::array kSignals{SIGINT, SIGTERM, SIGHUP};

// Ended by a signal: the exit code a shell reports for a program the signal killed.
constexpr int kSignalExitBase = 128;

// A signal handler reaches nothing but globals; this is the one the handler writes to, set while
// a TerminationSignals exists.
volatile std::sig_atomic_t signal_pipe_write_end = -1;
// Set by the first signal: the program is on its way out.
volatile std::sig_atomic_t ending = 0;

extern "C" void write_signal_number(int signal_number) {
    // A user who presses Ctrl+C again, or a second `kill`, means it: the normal path may be stuck.
    if (ending && (signal_number == SIGINT || signal_number == SIGTERM)) {
        ::_exit(kSignalExitBase + signal_number);
    }
    ending = 1;
    const int saved_errno = errno;
    const unsigned char byte = static_cast<unsigned char>(signal_number);
    // A full pipe already holds enough to end the program; the byte may be dropped.
    [[maybe_unused]] const ssize_t written = ::write(signal_pipe_write_end, &byte, 1);
    errno = saved_errno;
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void(int signal_number)> handler)
    : handler_(std::move(handler)) {
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) return;
    signal_pipe_write_end = pipe_[1];
    ending = 0;
    notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { read_signals(); });
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        TakenSignal& signal = taken_[i];
        signal.number = kSignals[i];
        if (sigaction(signal.number, nullptr, &signal.previous) != 0) continue;
        if (signal.previous.sa_handler == SIG_IGN) continue;
        struct sigaction settings {};
        settings.sa_handler = &write_signal_number;
        sigemptyset(&settings.sa_mask);
        settings.sa_flags = SA_RESTART;
        signal.taken = sigaction(signal.number, &settings, nullptr) == 0;
    }
}

TerminationSignals::~TerminationSignals() {
    for (const TakenSignal& signal : taken_) {
        if (signal.taken) sigaction(signal.number, &signal.previous, nullptr);
    }
    signal_pipe_write_end = -1;
    ending = 0;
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
