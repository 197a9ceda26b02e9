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
    const bool press = input.kind == Kind::KeyDown || input.kind == Kind::MouseDown;
    if (events_.empty()) {
        if (!press) return;
        first_ = now;
    }
    // The movie forgets held keys when the piano loses the focus; that matters only while one is.
    if (input.kind == Kind::FocusLost && !held_.holds_keys()) return;
    const double time = std::max(0.0, now - first_);
    events_.push_back({time, input});
    length_ = std::max(length_, time);
    held_.follow(input);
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
