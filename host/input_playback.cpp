// Timed playing of input events.
#include "host/input_playback.h"

#include <algorithm>
#include <cmath>

namespace host {

// The single-shot timer is rearmed by play_due for the next event only. PreciseTimer asks for
// millisecond accuracy.
InputPlayback::InputPlayback() {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] { play_due(); });
}

void InputPlayback::start(std::vector<ui::TimedInput> events, Sink sink,
                          std::function<void(std::size_t)> before_event) {
    // Stopping first releases whatever the previous run held, through the previous sink, before
    // the new sink replaces it.
    stop();
    events_ = std::move(events);
    next_ = 0;
    sink_ = std::move(sink);
    before_event_ = std::move(before_event);
    clock_.start();
    play_due();
}

void InputPlayback::stop() {
    timer_.stop();
    next_ = events_.size();
    for (const ui::PlayerInput& release : held_.release_all()) send(release);
}

void InputPlayback::send(const ui::PlayerInput& input) {
    held_.follow(input);
    if (sink_) sink_(input);
}

void InputPlayback::play_due() {
    const double now = clock_.nsecsElapsed() / 1e9;
    // Sends every event already due in one go, in order, so events made late by a busy event loop
    // are caught up here.
    while (next_ < events_.size() && events_[next_].time <= now) {
        const std::size_t index = next_++;
        if (before_event_) before_event_(index);
        send(events_[index].input);
    }
    if (next_ < events_.size()) {
        const double wait = events_[next_].time - clock_.nsecsElapsed() / 1e9;
        // Rounded up so the timer never wakes before the event is due; a wait already past gives
        // 0. For example, 12.3 ms left gives 13.
        timer_.start(std::max(0, int(std::ceil(wait * 1000))));
    }
}

}  // namespace host
