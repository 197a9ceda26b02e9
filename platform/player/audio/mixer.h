// The real-time half of the audio engine: voices, the commands that start and stop them, and the
// mix with its soft limiter. render() runs on the audio thread and never locks, allocates or logs;
// the command functions run on one other thread (or the same one, offline).
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/player/audio/spsc_queue.h"
#include "platform/swf/types.h"

namespace player {

// A sound's samples are kept as 16-bit values (full scale 32768): what its source holds anyway,
// at half the memory of floats; the 26 note sounds of the piano take 7 MB at 48 kHz this way.
inline constexpr float kMixSampleScale = 1.0f / 32768;

// Rounds and clips float samples (full scale 1) to the mixer's 16-bit samples.
std::vector<std::int16_t> to_mix_samples(std::span<const float> samples);

// A sound to mix: interleaved samples at the mixer's rate. Its length is known from the start;
// its samples may be filled in later, on another thread, which then sets `ready` (release). Until
// then a voice of the sound waits at its first frame. The engine keeps every sound alive for as
// long as the mixer may play it.
struct MixSound {
    swf::CharacterId id = 0;
    int channels = 1;
    std::size_t frame_count = 0;
    std::vector<std::int16_t> samples;  // frame_count * channels, read only once `ready`
    std::size_t lead_in = 0;  // frames before the first audible sample; set before `ready`
    std::size_t attack = 0;   // where a prompt start begins (see StartRequest); set before `ready`
    std::atomic<bool> ready{false};
    std::size_t frames() const { return frame_count; }
};

struct EnvelopePoint {
    std::uint64_t frame = 0;  // from the start of the sound, at the mixer's rate
    float left = 1, right = 1;
};

using AudioClock = std::chrono::steady_clock;

// One start of a sound with its sound info, in mixer frames.
struct StartRequest {
    const MixSound* sound = nullptr;
    // When the movie asked for it. A voice that reaches the output late (the device was being
    // opened, the sound was not ready) catches up inside the sound's silent lead-in, so that what
    // is heard keeps its time; unset: played from its first frame whenever it comes.
    AudioClock::time_point asked_at{};
    bool no_multiple = false;  // start nothing while an instance of the sound sounds
    // Begin at the sound's attack instead of its first frame: a sound whose first stretch is
    // silent is heard at once. Loops still repeat from `in_frame`.
    bool from_attack = false;
    std::uint64_t in_frame = 0;   // first frame played
    std::uint64_t out_frame = 0;  // one past the last frame played; 0: the sound's end
    std::uint32_t loops = 1;      // times played
    static constexpr std::size_t kMaxEnvelope = 16;  // points beyond are ignored
    std::uint8_t envelope_points = 0;
    std::array<EnvelopePoint, kMaxEnvelope> envelope{};
};

class Mixer {
  public:
    static constexpr std::size_t kVoices = 64;
    static constexpr float kLimiterCeiling = 0.891f;  // -1 dBFS

    explicit Mixer(int rate);

    int rate() const { return rate_; }

    // Command side. Each returns false if the command queue was full and the command was dropped.
    // A stop that an earlier stop made needless (no start since) is not queued: while no output
    // takes the commands, a movie stopping its sounds every frame cannot fill the queue and lose
    // the next start.
    bool start(const StartRequest& request);
    bool stop(swf::CharacterId id);  // every instance of one sound (SyncStop)
    bool stop_all();

    // Audio side: mixes the next `out.size() / 2` stereo frames into `out` (interleaved L, R).
    // `buffer_time` is when the first of them is played: a real-time output passes it, so that
    // late starts catch up; offline mixing leaves it unset and plays every start whole.
    void render(std::span<float> out, AudioClock::time_point buffer_time = {});

    // Audio side, or whichever thread took the audio side over while no output runs: drops
    // every waiting command and silences every voice.
    void discard();

    // Audio side, for tests and meters: voices sounding after the last render.
    std::size_t active_voices() const;

    // Audio side: whether the last render had a voice (a voice waiting for its sound counts).
    bool sounding() const { return sounding_; }

  private:
    struct Command {
        enum class Kind : std::uint8_t { Start, Stop, StopAll } kind = Kind::Start;
        swf::CharacterId id = 0;
        StartRequest start;
    };
    struct Voice {
        const MixSound* sound = nullptr;  // null: free
        std::uint64_t position = 0;       // next frame of the sound
        std::uint64_t end = 0;
        std::uint64_t in = 0;
        std::uint32_t loops_left = 0;
        std::uint64_t started = 0;  // start order, for stealing the oldest
        std::uint8_t envelope_points = 0;
        std::array<EnvelopePoint, StartRequest::kMaxEnvelope> envelope{};
        AudioClock::time_point asked_at{};
        bool from_attack = false;
        bool first_mix = true;  // nothing of it mixed yet: may still catch up
    };

    void apply(const Command& command);
    void start_voice(const StartRequest& request);
    void mix_voice(Voice& voice, std::span<float> out, AudioClock::time_point buffer_time);
    void first_mix(Voice& voice, AudioClock::time_point buffer_time) const;
    void limit(std::span<float> out);

    int rate_;
    SpscQueue<Command, 256> commands_;
    // Command side: the stops queued since the last start.
    bool all_stopped_ = false;
    std::vector<swf::CharacterId> stopped_;
    std::array<Voice, kVoices> voices_{};
    std::uint64_t starts_ = 0;
    float limiter_gain_ = 1.0f;
    float limiter_release_ = 0.0f;  // per-frame recovery factor
    bool sounding_ = false;
};

}  // namespace player
