// Ctrl+C, `kill` and a closed terminal (SIGINT, SIGTERM, SIGHUP) as events of the user-interface
// thread, so the program can end through its normal path: windows destroyed, audio closed.
#pragma once

#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace ui {

class TerminationSignals {
  public:
    // From now until destruction, each of the three signals runs `handler` with its number on the
    // user-interface thread, inside the event loop or any event processing.
    explicit TerminationSignals(std::function<void(int signal_number)> handler);
    // Puts the default actions back.
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

  private:
    void read_signals();

    std::function<void(int)> handler_;
    int pipe_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace ui
