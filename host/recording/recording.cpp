// The recording: timing from the first press, and a clean end.
#include "host/recording/recording.h"

#include <algorithm>

namespace recording {

using Kind = ui::PlayerInput::Kind;

void Recording::start() {
    recording_ = true;
    events_.clear();
    held_keys_.clear();
    button_held_ = false;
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
    switch (input.kind) {
        case Kind::kKeyDown:
            held_keys_.insert(input.key_code);
            break;
        case Kind::kKeyUp:
            held_keys_.erase(input.key_code);
            break;
        case Kind::kMouseDown:
            button_held_ = true;
            [[fallthrough]];
        case Kind::kMouseMove:
            button_x_ = input.x;
            button_y_ = input.y;
            break;
        case Kind::kMouseUp:
            button_held_ = false;
            break;
    }
}

void Recording::stop(double now) {
    if (!recording_) return;
    recording_ = false;
    if (events_.empty()) return;
    length_ = std::max(length_, now - first_);
    for (int key : held_keys_) {
        events_.push_back({length_, {Kind::kKeyUp, key, 0, 0, 0}});
    }
    if (button_held_) {
        events_.push_back({length_, {Kind::kMouseUp, 0, 0, button_x_, button_y_}});
    }
    held_keys_.clear();
    button_held_ = false;
}

double Recording::length() const {
    return length_;
}

}  // namespace recording
