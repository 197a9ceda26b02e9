// Offline playing through the player's headless run.
#include "platform/ui/offline_sound.h"

#include <algorithm>
#include <cmath>

#include "platform/media/wav_file.h"
#include "platform/player/audio/audio_engine.h"
#include "platform/player/tools/headless.h"

namespace ui {

namespace {
player::InputStep step_of(const TimedInput& timed, double settle) {
    using Kind = PlayerInput::Kind;
    using StepKind = player::InputStep::Kind;
    player::InputStep step;
    step.time = settle + timed.time;
    const PlayerInput& in = timed.input;
    switch (in.kind) {
        case Kind::kKeyDown:
            step.kind = StepKind::KeyDown;
            break;
        case Kind::kKeyUp:
            step.kind = StepKind::KeyUp;
            break;
        case Kind::kMouseDown:
            step.kind = StepKind::MouseDown;
            break;
        case Kind::kMouseUp:
            step.kind = StepKind::MouseUp;
            break;
        case Kind::kMouseMove:
            step.kind = StepKind::MouseMove;
            break;
    }
    step.key_code = in.key_code;
    step.ascii = in.character;
    step.x = in.x;
    step.y = in.y;
    return step;
}
}  // namespace

OfflineSound play_offline(std::span<const std::uint8_t> movie, std::span<const TimedInput> events,
                          double length, double settle, double tail, int rate) {
    std::vector<player::InputStep> steps;
    steps.reserve(events.size());
    double last = length;
    for (const TimedInput& timed : events) {
        steps.push_back(step_of(timed, settle));
        last = std::max(last, timed.time);
    }
    auto run = player::render_offline(movie, steps, settle + last + tail, rate);
    OfflineSound sound;
    if (!run.ok()) {
        sound.error = run.error().message;
        return sound;
    }
    sound.rate = rate;
    const auto skipped = std::size_t(std::llround(settle * rate)) * 2;
    std::vector<float>& all = run->samples;
    sound.samples.assign(all.begin() + long(std::min(skipped, all.size())), all.end());
    for (const player::SoundStart& start : run->starts) {
        sound.starts.push_back({start.time - settle, int(start.sound), start.step});
    }
    return sound;
}

std::vector<std::uint8_t> wav_bytes(std::span<const float> interleaved, int channels, int rate) {
    return media::wav_bytes(interleaved, channels, rate);
}

}  // namespace ui
