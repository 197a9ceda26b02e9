// Scripted input for headless runs: one event per line, each at a time on the virtual clock.
//
//   # comment
//   0.5   key down 72        key code (65..90 for A..Z); optional character code after it
//   0.75  key up 72
//   1.0   mouse down 120 260  stage pixels
//   1.1   mouse move 300 260
//   1.2   mouse up 300 260
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/player/core/input.h"
#include "platform/swf/result.h"

namespace player {

struct InputStep : Input {
    double time = 0;  // seconds after the movie started
};

// Parses an input script. Times must not go backwards. Errors name the line.
swf::Result<std::vector<InputStep>> parse_input_script(std::string_view text);

}  // namespace player
