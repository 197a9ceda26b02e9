// swfplay without a window: runs a movie on the virtual clock, applies scripted input at its
// times, and writes the picture (at the end, or after every input step) as PNG and the mixed
// sound as WAV.
#pragma once

#include <QImage>
#include <QSize>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/player/core/player.h"
#include "platform/player/tools/input_script.h"
#include "platform/swf/result.h"

namespace player {

struct HeadlessRun {
    std::string movie;
    std::string png;                // the picture at the end; empty for none
    bool each_step = false;         // also OUT-01.png, OUT-02.png... after each input step
    std::optional<int> frames;      // frames shown: the first at load, then one per period
    std::optional<double> seconds;  // or this much virtual time
    QSize size;                     // picture size; empty: the stage size in pixels
    std::vector<InputStep> input;
    std::string wav;  // the mixed sound output (stereo, 44.1 kHz); empty for none
};

// Where the log lines go: the movie's trace() output apart from the player's own messages, so a
// movie's trace can be compared line for line.
struct LogStreams {
    std::ostream& trace;
    std::ostream& diagnostics;
};

// Runs the movie and writes what was asked, with its log lines sent to `log`.
swf::Status run_headless(const HeadlessRun& run, const LogStreams& log);

// The current picture of `player` at `size` (the stage fitted and centred).
QImage render_picture(Player& player, QSize size);

// "out.png" with step 3 → "out-03.png".
std::string numbered_path(const std::string& path, int step);

}  // namespace player
