// The player's audio engine: the SoundOutput a playing movie sends its sounds to.
//
// Use:
//   auto engine = player::AudioEngine::open_device();   // SDL2 output; silent if no device
//   player.set_sound_output(engine.get());
// or, headless and in tests:
//   auto engine = player::AudioEngine::offline(48000);
//   ... engine->start_sound(id, info); auto stereo = engine->render_frames(4800);
//
// define_sound() hands a sound to a worker thread that decodes it (uncompressed sounds are read on
// the caller's thread) and resamples it to the output rate; a start that comes before that is
// done waits for it (a sound is ready within a few milliseconds). start_sound() and stop_all() only
// queue a command for the audio thread (lock-free, never blocking). The audio callback mixes up to
// 64 voices (the oldest is replaced when all are busy), applies a soft limiter and never locks,
// allocates or logs. The device is held only while something sounds (see DeviceHolder): an idle
// movie costs nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/player/audio/device_holder.h"
#include "platform/player/audio/mixer.h"
#include "platform/player/audio/sound_output.h"
#include "platform/player/audio/sound_preparer.h"
#include "platform/player/audio/sound_timing.h"

namespace player {

class AudioEngine final : public SoundOutput {
  public:
    // Opens the default SDL audio device (stereo float, the settings' rate preferred). Without a
    // usable device the engine stays silent and says so once on stderr; the movie plays on.
    static std::unique_ptr<AudioEngine> open_device(DeviceSettings settings = {});

    // An engine without a device, mixed only by render(): headless runs, WAV recording, tests.
    static std::unique_ptr<AudioEngine> offline(int rate = 48000);

    ~AudioEngine() override;
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    int sample_rate() const { return mixer_->rate(); }
    // Whether the engine plays on a device (held or released for now).
    bool plays_on_a_device() const { return device_ != nullptr; }
    // Whether it holds the device right now: false while silent for a while, or without one.
    bool device_is_open() const { return device_ != nullptr && device_->is_open(); }
    // Reopens of the device that failed so far.
    int failed_reopens() const { return device_ != nullptr ? device_->failed_reopens() : 0; }

    void define_sound(swf::CharacterId id, const swf::DefineSound& sound) override;
    void start_sound(swf::CharacterId id, const swf::SoundInfo& info) override;
    void stop_all() override;

    // Applies to the starts from now on; instances already sounding keep their course.
    void set_sound_timing(SoundTiming timing) { timing_ = timing; }
    SoundTiming sound_timing() const { return timing_; }

    // Blocks until every sound defined so far is ready to mix.
    void wait_until_ready();

    // Offline engines only: mixes the next frames into `interleaved` (stereo L, R), once every
    // sound defined so far is ready, so that recordings do not depend on the worker's timing.
    void render(std::span<float> interleaved);
    std::vector<float> render_frames(std::size_t frames);

    // Why a define_sound failed (the sound is then silent), or empty. An MP3 stream is decoded
    // on the worker: its failure shows here once it was tried (wait_until_ready() waits for it).
    std::string last_error() const;

  private:
    explicit AudioEngine(int rate);

    std::unique_ptr<Mixer> mixer_;
    // Every sound ever defined stays alive until the engine is gone: voices point into them.
    std::vector<std::unique_ptr<MixSound>> sounds_;
    std::unordered_map<swf::CharacterId, const MixSound*> by_id_;
    // Declared after the sounds, so its worker stops before they go.
    std::unique_ptr<SoundPreparer> preparer_;
    // Declared last: its audio thread, which mixes the sounds, stops first.
    std::unique_ptr<DeviceHolder> device_;
    std::string last_error_;
    SoundTiming timing_ = SoundTiming::kAsAuthored;
};

}  // namespace player
