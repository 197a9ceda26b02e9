// One key or mouse event on its way into a movie. Key codes are those the movie's scripts see
// (65..90 for the letters A..Z); positions are stage pixels.
#pragma once

namespace player {

struct Input {
    // FocusLost: the keyboard focus went elsewhere, and the keys held are forgotten without
    // key-up events, so a later press is a new press.
    enum class Kind { KeyDown, KeyUp, MouseDown, MouseUp, MouseMove, FocusLost };
    Kind kind = Kind::KeyDown;
    int key_code = 0;
    int ascii = 0;  // the character the key typed, 0 for none
    double x = 0, y = 0;
    bool operator==(const Input&) const = default;
};

}  // namespace player
