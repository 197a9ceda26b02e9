// Parsing of scripted input lines.
#include "platform/player/tools/input_script.h"

#include <cmath>
#include <sstream>

namespace player {

namespace {
// Turns an input script into InputSteps line by line and stops at the first bad line, returning an
// error that names its number counted from 1. Each line loses everything from '#' on, then reads a
// time, a device and an action, followed by the values that event needs. Lines with nothing left
// are skipped. Times must be finite, not negative and never decrease, though equal times are
// allowed, and no words may follow an event.
swf::Error line_error(int line, const std::string& what) {
    return swf::Error{"input line " + std::to_string(line) + ": " + what, 0, {}};
}
}  // namespace

swf::Result<std::vector<InputStep>> parse_input_script(std::string_view text) {
    std::vector<InputStep> steps;
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    double last_time = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        InputStep step;
        std::string device, action;
        if (!(words >> step.time)) {
            std::string rest;
            // A line whose first word is not a number is an error; only a line with no words at
            // all, including one that held only a comment, is skipped.
            if (std::istringstream(line) >> rest) return line_error(number, "expected a time");
            continue;  // blank
        }
        if (!std::isfinite(step.time) || step.time < 0) {
            return line_error(number, "the time must be a number of seconds from 0 on");
        }
        // last_time starts at 0, so the first step may be at any time from 0 on.
        if (step.time < last_time) return line_error(number, "times must not go backwards");
        last_time = step.time;
        if (!(words >> device >> action)) {
            return line_error(number, "expected 'key down|up CODE' or 'mouse down|up|move X Y'");
        }
        if (device == "key" && (action == "down" || action == "up")) {
            step.kind = action == "down" ? InputStep::Kind::KeyDown : InputStep::Kind::KeyUp;
            // Codes outside 1..255 are rejected; the optional character code after the key code is
            // not range-checked.
            if (!(words >> step.key_code) || step.key_code <= 0 || step.key_code > 255) {
                return line_error(number, "expected a key code from 1 to 255");
            }
            if (!(words >> step.ascii)) {
                // Letters report their lower-case character unless one is given.
                bool letter = step.key_code >= 'A' && step.key_code <= 'Z';
                // Key code 72 with no character gives 104, the lower-case letter; a code outside
                // A..Z keeps its own value.
                step.ascii = letter ? step.key_code + ('a' - 'A') : step.key_code;
            }
        } else if (device == "mouse" && (action == "down" || action == "up" || action == "move")) {
            step.kind = action == "down" ? InputStep::Kind::MouseDown
                        : action == "up" ? InputStep::Kind::MouseUp
                                         : InputStep::Kind::MouseMove;
            if (!(words >> step.x >> step.y) || !std::isfinite(step.x) || !std::isfinite(step.y)) {
                return line_error(number, "expected the pointer's x and y in stage pixels");
            }
        } else {
            return line_error(number, "unknown event '" + device + " " + action + "'");
        }
        std::string extra;
        // Any word left after the event's values rejects the whole line rather than being ignored.
        if (words >> extra) return line_error(number, "unexpected '" + extra + "'");
        steps.push_back(step);
    }
    return steps;
}

}  // namespace player
