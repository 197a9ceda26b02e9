// The audio engine: sound definitions and starts on the caller's side, the mixer behind an SDL
// callback or an offline render call.
#include "platform/player/audio/audio_engine.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "platform/base/program_name.h"
#include "platform/player/audio/decoded_sound.h"

namespace player {

namespace {

constexpr double kPositionRate = 44100.0;  // sound info positions count 44.1 kHz samples

std::uint64_t to_frames(std::uint64_t position44, int rate) {
    return static_cast<std::uint64_t>(static_cast<double>(position44) * rate / kPositionRate + 0.5);
}

}  // namespace

AudioEngine::AudioEngine(int rate)
    : mixer_(std::make_unique<Mixer>(rate)), preparer_(std::make_unique<SoundPreparer>(rate)) {}

AudioEngine::~AudioEngine() {
    if (device_ != nullptr) {
        device_.reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

std::unique_ptr<AudioEngine> AudioEngine::offline(int rate) {
    return std::unique_ptr<AudioEngine>(new AudioEngine(rate));
}

std::unique_ptr<AudioEngine> AudioEngine::open_device(DeviceSettings settings) {
    // SDL's own SIGINT and SIGTERM handlers only queue an event nobody reads here; without them
    // the program's handling (or the default action) ends it.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "%s: no audio (%s); playing silently\n", base::program_name(),
                     SDL_GetError());
        return offline(settings.rate);
    }
    const int preferred_rate = settings.rate;
    auto device = DeviceHolder::open(std::move(settings));
    if (!device) {
        std::fprintf(stderr, "%s: no audio device (%s); playing silently\n", base::program_name(),
                     device.error().message.c_str());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return offline(preferred_rate);
    }
    // The mixer and the sounds are made at the device's rate, before its first callback.
    auto engine = std::unique_ptr<AudioEngine>(new AudioEngine((*device)->rate()));
    engine->device_ = std::move(*device);
    engine->device_->play(*engine->mixer_);
    return engine;
}

void AudioEngine::define_sound(swf::CharacterId id, const swf::DefineSound& sound) {
    auto mix = std::make_unique<MixSound>();
    mix->id = id;
    if (sound.format.format == swf::SoundFormat::Mp3) {
        // Decoding takes about 0.3 ms a note: the worker does it, so that loading goes on.
        preparer_->add_mp3(*mix, sound);
    } else {
        auto decoded = decode_sound(sound);
        if (!decoded) {
            last_error_ = decoded.error().describe();
            by_id_.erase(id);
            return;
        }
        preparer_->add(*mix, std::move(*decoded));
    }
    by_id_[id] = mix.get();
    sounds_.push_back(std::move(mix));
}

void AudioEngine::start_sound(swf::CharacterId id, const swf::SoundInfo& info) {
    auto found = by_id_.find(id);
    if (found == by_id_.end()) return;  // an undefined or undecodable sound stays silent
    if (info.sync_stop) {
        mixer_->stop(id);  // wakes no device: with nothing sounding, a stop changes nothing
        return;
    }
    if (!found->second->ready.load(std::memory_order_acquire)) preparer_->hurry(*found->second);
    const int rate = sample_rate();
    StartRequest request;
    request.sound = found->second;
    request.no_multiple = info.sync_no_multiple;
    request.from_attack = timing_ == SoundTiming::kPrompt && !info.in_point;
    request.asked_at = AudioClock::now();
    if (info.in_point) request.in_frame = to_frames(*info.in_point, rate);
    if (info.out_point)
        request.out_frame = std::max<std::uint64_t>(1, to_frames(*info.out_point, rate));
    if (info.loop_count) request.loops = std::max<std::uint32_t>(1, *info.loop_count);
    if (info.envelope) {
        std::size_t count = std::min(info.envelope->size(), StartRequest::kMaxEnvelope);
        for (std::size_t i = 0; i < count; ++i) {
            const auto& point = (*info.envelope)[i];
            request.envelope[i] =
                EnvelopePoint{to_frames(point.position, rate), point.left_level / 32768.0f,
                              point.right_level / 32768.0f};
        }
        request.envelope_points = static_cast<std::uint8_t>(count);
    }
    mixer_->start(request);
    if (device_ != nullptr) device_->wake();
}

void AudioEngine::stop_all() {
    mixer_->stop_all();
}

std::string AudioEngine::last_error() const {
    std::string decoding = preparer_->last_error();
    return decoding.empty() ? last_error_ : decoding;
}

void AudioEngine::wait_until_ready() {
    preparer_->wait_until_idle();
}

void AudioEngine::render(std::span<float> interleaved) {
    if (device_ != nullptr) {
        std::fill(interleaved.begin(), interleaved.end(), 0.0f);  // the device owns the mix
        return;
    }
    wait_until_ready();
    mixer_->render(interleaved);
}

std::vector<float> AudioEngine::render_frames(std::size_t frames) {
    std::vector<float> out(frames * 2);
    render(out);
    return out;
}

}  // namespace player
