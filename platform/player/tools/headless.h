// swfplay without a window: runs a movie on the virtual clock, applies scripted input at its
// times, and writes the picture (at the end, or after every input step) as PNG and the mixed
// sound as WAV.
#pragma once

#include <QImage>
#include <QSize>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "platform/player/audio/sound_timing.h"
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
    SoundTiming sound_timing = SoundTiming::kAsAuthored;
};

// Where the log lines go: the movie's trace() output apart from the player's own messages, so a
// movie's trace can be compared line for line.
struct LogStreams {
    std::ostream& trace;
    std::ostream& diagnostics;
};

// Runs the movie and writes what was asked, with its log lines sent to `log`.
swf::Status run_headless(const HeadlessRun& run, const LogStreams& log);

// A sound that the movie started during an offline run.
struct SoundStart {
    double time = 0;  // on the run's clock, in seconds
    swf::CharacterId sound = 0;
    // The input step whose event started it; none when a frame of the movie did.
    std::optional<std::size_t> step;
    bool operator==(const SoundStart&) const = default;
};

struct OfflineSound {
    std::vector<float> samples;  // stereo, interleaved L R, from the load on
    int rate = 0;
    std::vector<SoundStart> starts;
};

// Told how far an offline run has come, from 0 to 1, between frames; answers false to stop it.
using OfflineProgress = std::function<bool(double done)>;

// Plays a movie held in memory for `seconds` of virtual time with `input` applied at its times,
// mixing its sound through the same offline audio engine as --wav: the result is exact, never a
// capture of a sound card. Fails when the movie cannot be played, or when `progress` stopped it.
swf::Result<OfflineSound> render_offline(std::span<const std::uint8_t> movie,
                                         std::span<const InputStep> input, double seconds,
                                         int rate = 44100,
                                         SoundTiming timing = SoundTiming::kAsAuthored,
                                         const OfflineProgress& progress = {});

// The same run without any sound: which sounds the movie starts and when, for what needs only the
// notes. Nothing is decoded or mixed.
swf::Result<std::vector<SoundStart>> sound_starts_offline(std::span<const std::uint8_t> movie,
                                                          std::span<const InputStep> input,
                                                          double seconds);

// The current picture of `player` at `size` (the stage fitted and centred).
QImage render_picture(Player& player, QSize size);

// "out.png" with step 3 → "out-03.png".
std::string numbered_path(const std::string& path, int step);

}  // namespace player
