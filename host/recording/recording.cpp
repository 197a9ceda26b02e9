// The recording: timing from the first press, and a clean end.
#include "host/recording/recording.h"

#include <algorithm>

namespace recording {

using Kind = ui::PlayerInput::Kind;

void Recording::start() {
    recording_ = true;
    events_.clear();
    held_ = {};
    length_ = 0;
}

void Recording::add(double now, const ui::PlayerInput& input) {
    if (!recording_) return;
    const bool press = input.kind == Kind::kKeyDown || input.kind == Kind::kMouseDown;
    if (events_.empty()) {
        if (!press) return;
        first_ = now;
    }
    const double time = std::max(0.0, now - first_);
    events_.push_back({time, input});
    length_ = std::max(length_, time);
    held_.note(input);
}

void Recording::stop(double now) {
    if (!recording_) return;
    recording_ = false;
    if (events_.empty()) return;
    length_ = std::max(length_, now - first_);
    for (const ui::PlayerInput& release : held_.release_all())
        events_.push_back({length_, release});
}

double Recording::length() const {
    return length_;
}

}  // namespace recording
