// One key or mouse event on its way into the movie shown in a browser box: the player's own input
// event, so that what the host records is what the movie received. Key codes are those the
// movie's scripts see (65..90 for the letters A..Z); positions are stage pixels.
#pragma once

#include "platform/player/core/input.h"

namespace ui {

using PlayerInput = player::Input;

// An input event at a time, in seconds.
struct TimedInput {
    double time = 0;
    PlayerInput input;
    bool operator==(const TimedInput&) const = default;
};

}  // namespace ui
