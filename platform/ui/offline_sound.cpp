// Offline playing through the player's headless run.
#include "platform/ui/offline_sound.h"

#include <algorithm>
#include <cmath>

#include "platform/media/wav_file.h"
#include "platform/player/audio/audio_engine.h"
#include "platform/player/tools/headless.h"
#include "platform/ui/input_conversion.h"

namespace ui {

OfflineSound play_offline(std::span<const std::uint8_t> movie, std::span<const TimedInput> events,
                          double length, double settle, double tail, int rate,
                          player::SoundTiming timing) {
    std::vector<player::InputStep> steps;
    steps.reserve(events.size());
    double last = length;
    for (const TimedInput& timed : events) {
        steps.push_back({to_player(timed.input), settle + timed.time});
        last = std::max(last, timed.time);
    }
    auto run = player::render_offline(movie, steps, settle + last + tail, rate, timing);
    OfflineSound sound;
    if (!run.ok()) {
        sound.error = run.error().message;
        return sound;
    }
    sound.rate = rate;
    const auto skipped = std::size_t(std::llround(settle * rate)) * 2;
    std::vector<float>& all = run->samples;
    all.erase(all.begin(), all.begin() + long(std::min(skipped, all.size())));
    sound.samples = std::move(all);
    for (const player::SoundStart& start : run->starts) {
        sound.starts.push_back({start.time - settle, int(start.sound), start.step});
    }
    return sound;
}

std::vector<std::uint8_t> wav_bytes(std::span<const float> interleaved, int channels, int rate) {
    return media::wav_bytes(interleaved, channels, rate);
}

}  // namespace ui
