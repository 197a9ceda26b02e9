// Ctrl+C, `kill` and a closed terminal (SIGINT, SIGTERM, SIGHUP) as events of the user-interface
// thread, so the program can end through its normal path: windows destroyed, audio closed.
#pragma once

#include <QSocketNotifier>
#include <array>
#include <csignal>
#include <functional>
#include <memory>

namespace ui {

class TerminationSignals {
  public:
    // From now until destruction, each of the three signals runs `handler` with its number on the
    // user-interface thread, inside the event loop or any event processing. A signal that was
    // ignored when this was made stays ignored, as `nohup` and shells expect. Once one has
    // arrived, a further SIGINT or SIGTERM ends the process at once, for when the normal path is
    // stuck.
    explicit TerminationSignals(std::function<void(int signal_number)> handler);
    // Puts back the actions that were in place before.
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

  private:
    void read_signals();

    std::function<void(int)> handler_;
    int pipe_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
    // The actions found at construction, for the signals this object took over.
    struct TakenSignal {
        int number = 0;
        bool taken = false;
        struct sigaction previous {};
    };
    std::array<TakenSignal, 3> taken_{};
};

}  // namespace ui
