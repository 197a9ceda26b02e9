// Plays timed key and mouse events into the piano as they fall due, on the user-interface
// thread's timer, and leaves nothing held when it stops early.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <cstddef>
#include <functional>
#include <vector>

#include "host/recording/held_input.h"
#include "platform/ui/player_input.h"

namespace host {

class InputPlayback {
  public:
    using Sink = std::function<void(const ui::PlayerInput&)>;

    InputPlayback();

    // Starts playing `events` (times from now) into `sink`. `before_event` runs just before each
    // event is sent, with its index. Stops what played before.
    void start(std::vector<ui::TimedInput> events, Sink sink,
               std::function<void(std::size_t)> before_event = {});
    // Stops at once; keys and the mouse button it holds down go up.
    void stop();
    bool is_playing() const { return next_ < events_.size(); }

  private:
    void play_due();
    void send(const ui::PlayerInput& input);

    QTimer timer_;
    QElapsedTimer clock_;
    std::vector<ui::TimedInput> events_;
    std::size_t next_ = 0;
    Sink sink_;
    std::function<void(std::size_t)> before_event_;
    recording::HeldInput held_;
};

}  // namespace host
