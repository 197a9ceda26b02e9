// Offline playing through the player's headless run.
#include "platform/ui/offline_sound.h"

#include <algorithm>
#include <cmath>

#include "platform/media/wav_file.h"
#include "platform/player/audio/audio_engine.h"
#include "platform/player/tools/headless.h"

namespace ui {

namespace {

// The events as the player's input steps, after the settling time; and the last event's time or
// the length, whichever is later.
std::vector<player::InputStep> steps_of(std::span<const TimedInput> events, double settle,
                                        double length, double& last) {
    std::vector<player::InputStep> steps;
    steps.reserve(events.size());
    last = length;
    for (const TimedInput& timed : events) {
        // The player's clock starts at loading, the events' clock after settling, so each event is
        // shifted by `settle`: with settle 2 s, an event at 0.5 s becomes a step at 2.5 s.
        steps.push_back({timed.input, settle + timed.time});
        last = std::max(last, timed.time);
    }
    return steps;
}

void add_starts(OfflineSound& sound, std::span<const player::SoundStart> starts, double settle) {
    for (const player::SoundStart& start : starts) {
        // The reverse shift: a start at 2.5 s of the run is 0.5 s on the events' clock, and a
        // sound started while the movie settled gets a negative time.
        sound.starts.push_back({start.time - settle, int(start.sound), start.step});
    }
}

}  // namespace

OfflineSound play_offline(std::span<const std::uint8_t> movie, std::span<const TimedInput> events,
                          double length, double settle, double tail, int rate,
                          player::SoundTiming timing, const OfflineProgress& progress) {
    double last = 0;
    const std::vector<player::InputStep> steps = steps_of(events, settle, length, last);
    // The run lasts settle + last + tail: settle 2, last event or length 10, tail 1 gives 13
    // seconds.
    auto run = player::render_offline(movie, steps, settle + last + tail, rate, timing, progress);
    OfflineSound sound;
    // On failure only `error` is set; `rate` stays 0 and there are no samples or starts.
    if (!run.ok()) {
        sound.error = run.error().message;
        return sound;
    }
    sound.rate = rate;
    // The settling time is cut off the front, two floats per stereo frame: 2 s at 44100 Hz is
    // 88200 frames, 176400 floats; the min keeps a shorter run from being overrun.
    const auto skipped = std::size_t(std::llround(settle * rate)) * 2;
    std::vector<float>& all = run->samples;
    all.erase(all.begin(), all.begin() + long(std::min(skipped, all.size())));
    sound.samples = std::move(all);
    add_starts(sound, run->starts, settle);
    return sound;
}

OfflineSound offline_sound_starts(std::span<const std::uint8_t> movie,
                                  std::span<const TimedInput> events, double length,
                                  double settle) {
    double last = 0;
    const std::vector<player::InputStep> steps = steps_of(events, settle, length, last);
    // Nothing is mixed here, so no tail is added; the run goes only to the last event or the
    // length.
    auto run = player::sound_starts_offline(movie, steps, settle + last);
    OfflineSound sound;
    if (!run.ok()) {
        sound.error = run.error().message;
        return sound;
    }
    add_starts(sound, *run, settle);
    return sound;
}

std::vector<std::uint8_t> wav_bytes(std::span<const float> interleaved, int channels, int rate) {
    return media::wav_bytes(interleaved, channels, rate);
}

}  // namespace ui
