// Voices and the mix. The limiter follows the mix's peak with an instant attack, so no frame
// leaves above the ceiling, and recovers over about 200 ms, so loud chords are turned down
// smoothly instead of being clipped.
#include "platform/player/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace player {

std::vector<std::int16_t> to_mix_samples(std::span<const float> samples) {
    std::vector<std::int16_t> out(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Rounded half away from zero by hand: the library's lround is a call per sample, and
        // this loop runs over every sample of every sound while the program starts.
        const float scaled = std::clamp(samples[i] * 32768.0f, -32768.0f, 32767.0f);
        out[i] = static_cast<std::int16_t>(scaled + (scaled < 0 ? -0.5f : 0.5f));
    }
    return out;
}

Mixer::Mixer(int rate) : rate_(rate) {
    // Gain recovers by a factor of e every 200 ms / 4.6, i.e. to within 1 % in 200 ms.
    limiter_release_ = 1.0f - std::exp(-4.6f / (0.2f * static_cast<float>(rate)));
}

bool Mixer::start(const StartRequest& request) {
    if (!request.sound) return true;  // nothing to play
    if (!commands_.push(Command{Command::Kind::Start, request.sound->id, request})) return false;
    all_stopped_ = false;
    stopped_.clear();
    return true;
}

bool Mixer::stop(swf::CharacterId id) {
    if (all_stopped_ || std::find(stopped_.begin(), stopped_.end(), id) != stopped_.end()) {
        return true;
    }
    if (!commands_.push(Command{Command::Kind::Stop, id, {}})) return false;
    stopped_.push_back(id);
    return true;
}

bool Mixer::stop_all() {
    if (all_stopped_) return true;
    if (!commands_.push(Command{Command::Kind::StopAll, 0, {}})) return false;
    all_stopped_ = true;
    stopped_.clear();
    return true;
}

std::size_t Mixer::active_voices() const {
    return static_cast<std::size_t>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.sound; }));
}

void Mixer::apply(const Command& command) {
    switch (command.kind) {
        case Command::Kind::Start:
            start_voice(command.start);
            break;
        case Command::Kind::Stop:
            for (Voice& v : voices_) {
                if (v.sound && v.sound->id == command.id) v.sound = nullptr;
            }
            break;
        case Command::Kind::StopAll:
            for (Voice& v : voices_) v.sound = nullptr;
            break;
    }
}

void Mixer::start_voice(const StartRequest& request) {
    const MixSound* sound = request.sound;
    if (request.no_multiple) {
        for (const Voice& v : voices_) {
            if (v.sound == sound) return;
        }
    }
    std::uint64_t end = sound->frames();
    if (request.out_frame > 0) end = std::min<std::uint64_t>(end, request.out_frame);
    if (request.in_frame >= end || request.loops == 0) return;

    // A free voice, or else the oldest one.
    Voice* slot = &voices_[0];
    for (Voice& v : voices_) {
        if (!v.sound) {
            slot = &v;
            break;
        }
        if (v.started < slot->started) slot = &v;
    }
    *slot = Voice{sound,
                  request.in_frame,
                  end,
                  request.in_frame,
                  request.loops,
                  starts_++,
                  request.envelope_points,
                  request.envelope,
                  request.asked_at,
                  request.from_attack,
                  true};
}

void Mixer::render(std::span<float> out, AudioClock::time_point buffer_time) {
    while (auto command = commands_.pop()) apply(*command);
    std::fill(out.begin(), out.end(), 0.0f);
    sounding_ = false;
    for (Voice& voice : voices_) {
        if (!voice.sound) continue;
        sounding_ = true;
        mix_voice(voice, out, buffer_time);
    }
    limit(out);
}

void Mixer::discard() {
    while (commands_.pop()) {
    }
    for (Voice& v : voices_) v.sound = nullptr;
    sounding_ = false;
}

// A prompt start moves to the sound's attack, known only once the sound is ready. Then a voice
// heard later than asked skips as much of its silent lead-in as it is late, so its first audible
// sample comes when it would have with the output running all along. Nothing audible is ever
// skipped: a start later than its lead-in is long sounds whole, only late.
void Mixer::first_mix(Voice& voice, AudioClock::time_point buffer_time) const {
    voice.first_mix = false;
    if (voice.from_attack && voice.position < voice.sound->attack &&
        voice.sound->attack < voice.end) {
        voice.position = voice.sound->attack;
    }
    if (buffer_time == AudioClock::time_point{} || voice.asked_at == AudioClock::time_point{} ||
        buffer_time <= voice.asked_at) {
        return;
    }
    const double late_seconds = std::chrono::duration<double>(buffer_time - voice.asked_at).count();
    const auto late_frames = static_cast<std::uint64_t>(late_seconds * rate_);
    const std::uint64_t silent = std::min<std::uint64_t>(voice.sound->lead_in, voice.end);
    if (voice.position >= silent) return;
    voice.position += std::min(late_frames, silent - voice.position);
}

namespace {

// Envelope gains at `frame`: linear between points, held before the first and after the last.
void envelope_at(const EnvelopePoint* points, std::size_t count, std::uint64_t frame, float& left,
                 float& right) {
    if (count == 0) {
        left = right = 1;
        return;
    }
    if (frame <= points[0].frame) {
        left = points[0].left;
        right = points[0].right;
        return;
    }
    for (std::size_t i = 1; i < count; ++i) {
        if (frame < points[i].frame) {
            const EnvelopePoint& a = points[i - 1];
            const EnvelopePoint& b = points[i];
            float t = static_cast<float>(frame - a.frame) / static_cast<float>(b.frame - a.frame);
            left = a.left + t * (b.left - a.left);
            right = a.right + t * (b.right - a.right);
            return;
        }
    }
    left = points[count - 1].left;
    right = points[count - 1].right;
}

}  // namespace

void Mixer::mix_voice(Voice& voice, std::span<float> out, AudioClock::time_point buffer_time) {
    const std::size_t frames = out.size() / 2;
    const MixSound& sound = *voice.sound;
    if (!sound.ready.load(std::memory_order_acquire)) return;  // started early: wait for it
    if (voice.first_mix) first_mix(voice, buffer_time);
    const std::int16_t* samples = sound.samples.data();
    const bool stereo = sound.channels == 2;
    std::size_t i = 0;
    while (i < frames) {
        if (voice.position >= voice.end) {
            if (--voice.loops_left == 0) {
                voice.sound = nullptr;
                return;
            }
            voice.position = voice.in;
        }
        const std::size_t run = static_cast<std::size_t>(
            std::min<std::uint64_t>(frames - i, voice.end - voice.position));
        for (std::size_t k = 0; k < run; ++k, ++i, ++voice.position) {
            float left = 1, right = 1;
            if (voice.envelope_points) {
                envelope_at(voice.envelope.data(), voice.envelope_points, voice.position, left,
                            right);
            }
            const std::size_t at = static_cast<std::size_t>(voice.position) * (stereo ? 2 : 1);
            const float l = samples[at] * kMixSampleScale;
            const float r = stereo ? samples[at + 1] * kMixSampleScale : l;
            out[2 * i] += l * left;
            out[2 * i + 1] += r * right;
        }
    }
}

void Mixer::limit(std::span<float> out) {
    for (std::size_t i = 0; i + 1 < out.size(); i += 2) {
        const float peak = std::max(std::abs(out[i]), std::abs(out[i + 1]));
        limiter_gain_ += (1.0f - limiter_gain_) * limiter_release_;
        if (peak * limiter_gain_ > kLimiterCeiling) limiter_gain_ = kLimiterCeiling / peak;
        out[i] = std::clamp(out[i] * limiter_gain_, -1.0f, 1.0f);
        out[i + 1] = std::clamp(out[i + 1] * limiter_gain_, -1.0f, 1.0f);
    }
}

}  // namespace player
