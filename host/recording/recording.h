// What the user played into the piano: the key and mouse events that reached the movie, with
// their times from the first note (the first key or mouse press) to the stop.
#pragma once

#include <span>
#include <vector>

#include "host/recording/held_input.h"
#include "platform/ui/player_input.h"

namespace recording {

class Recording {
  public:
    // Forgets what was recorded before and waits for the first note.
    void start();
    // Ends the recording at `now`, on the same clock as add(). Keys and the mouse button still
    // held are released at that moment, so that playing the recording back leaves nothing held.
    void stop(double now);
    bool is_recording() const { return recording_; }

    // Notes an event that reached the movie at `now` (seconds, any steady clock). Ignored unless
    // recording; releases and moves before the first press are not part of the performance.
    void add(double now, const ui::PlayerInput& input);

    // The events, their times counted from the first press.
    std::span<const ui::TimedInput> events() const { return events_; }
    bool empty() const { return events_.empty(); }
    // From the first press to the stop (or to the last event while still recording).
    double length() const;

  private:
    bool recording_ = false;
    double first_ = 0;
    double length_ = 0;
    std::vector<ui::TimedInput> events_;
    HeldInput held_;
};

}  // namespace recording
