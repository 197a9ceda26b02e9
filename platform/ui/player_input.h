// One key or mouse event on its way into the movie shown in a browser box. Key codes are those
// the movie's scripts see (65..90 for the letters A..Z); positions are stage pixels.
#pragma once

namespace ui {

struct PlayerInput {
    enum class Kind { kKeyDown, kKeyUp, kMouseDown, kMouseUp, kMouseMove };
    Kind kind = Kind::kKeyDown;
    int key_code = 0;
    int character = 0;  // the character the key typed, 0 for none
    double x = 0, y = 0;
    bool operator==(const PlayerInput&) const = default;
};

// An input event at a time, in seconds.
struct TimedInput {
    double time = 0;
    PlayerInput input;
    bool operator==(const TimedInput&) const = default;
};

}  // namespace ui
