// The movie played without a window, for saving what was played: the same offline audio engine
// that swfplay's --wav uses mixes the sound, sample-exact, never a capture of the sound card.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/player/audio/sound_timing.h"
#include "platform/ui/player_input.h"

namespace ui {

struct OfflineSoundStart {
    double time = 0;                   // seconds, on the clock of the events
    int sound = 0;                     // the movie's sound id
    std::optional<std::size_t> event;  // the event that started it; none when a frame did
};

struct OfflineSound {
    std::vector<float> samples;  // stereo, interleaved L R, from time 0 of the events
    int rate = 0;
    std::vector<OfflineSoundStart> starts;
    std::string error;  // why the movie could not be played; empty when it was
    bool ok() const { return error.empty(); }
};

// Told how far offline playing has come, from 0 to 1; answers false to stop it. Called on the
// thread that plays.
using OfflineProgress = std::function<bool(double done)>;

// Loads `movie`, lets it play for `settle` seconds (its loading screen and first frames), then
// feeds it `events` at their times, and mixes until `tail` seconds after the last of them (or
// after `length`, when that is later). The sound returned starts at the events' time 0. Its
// sounds are heard with `timing`, as they were with the same choice in the window. Runs on any
// one thread; `progress`, when given, may stop it (then `error` says so).
OfflineSound play_offline(std::span<const std::uint8_t> movie, std::span<const TimedInput> events,
                          double length, double settle, double tail, int rate = 44100,
                          player::SoundTiming timing = player::SoundTiming::kAsAuthored,
                          const OfflineProgress& progress = {});

// The same without mixing any sound: only the sounds started, with their times and events.
OfflineSound offline_sound_starts(std::span<const std::uint8_t> movie,
                                  std::span<const TimedInput> events, double length, double settle);

// A WAV file's bytes: 16-bit PCM, `channels` interleaved, clipped at full scale 1.
std::vector<std::uint8_t> wav_bytes(std::span<const float> interleaved, int channels, int rate);

}  // namespace ui
