// The audio engine's costs: mixing one second of 64 overlapping note voices at 48 kHz in
// 256-frame callbacks (goal: 5 ms or less), defining the 26 note sounds (decode + resample),
// also each half apart, and opening the output device: at start, and again for a note after the
// device was released (goal: well inside the 0.2 s of silence every note begins with). The
// device benchmarks use whichever SDL driver SDL_AUDIODRIVER names.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "movie/notes/note_sounds.h"
#include "platform/player/audio/audio_engine.h"
#include "platform/player/audio/decoded_sound.h"
#include "platform/player/audio/resampler.h"

namespace {

const std::vector<swf::DefineSound>& note_sounds() {
    static const std::vector<swf::DefineSound> sounds = [] {
        auto built = notes::build_note_sounds(KEYPIANO_SOURCE_DIR "/assets/notes");
        return built ? *built : std::vector<swf::DefineSound>{};
    }();
    return sounds;
}

void MixOneSecondOf64Voices(benchmark::State& state) {
    if (note_sounds().empty()) {
        state.SkipWithError("note sounds could not be built");
        return;
    }
    auto engine = player::AudioEngine::offline(48000);
    for (const auto& sound : note_sounds()) engine->define_sound(sound.id, sound);
    std::vector<float> buffer(256 * 2);
    for (auto _ : state) {
        state.PauseTiming();
        engine->stop_all();
        for (int k = 0; k < 64; ++k) {
            const auto& sound = note_sounds()[static_cast<std::size_t>(k) % note_sounds().size()];
            engine->start_sound(sound.id, {});
        }
        engine->render(std::span<float>(buffer.data(), 2));  // take the starts in
        // Skip the silent lead-in: measure where every voice sounds.
        for (int skip = 0; skip < 48000 / 4 / 256; ++skip) engine->render(buffer);
        state.ResumeTiming();
        for (int block = 0; block < 48000 / 256; ++block) engine->render(buffer);
        benchmark::DoNotOptimize(buffer.data());
    }
}
BENCHMARK(MixOneSecondOf64Voices)->Unit(benchmark::kMillisecond);

void DefineTheNoteSounds(benchmark::State& state) {
    if (note_sounds().empty()) {
        state.SkipWithError("note sounds could not be built");
        return;
    }
    for (auto _ : state) {
        auto engine = player::AudioEngine::offline(48000);
        for (const auto& sound : note_sounds()) engine->define_sound(sound.id, sound);
        engine->wait_until_ready();  // the worker's resampling counts too
        benchmark::DoNotOptimize(engine.get());
    }
}
BENCHMARK(DefineTheNoteSounds)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The two halves of defining a sound, apart.
void DecodeTheNoteSounds(benchmark::State& state) {
    for (auto _ : state) {
        for (const auto& sound : note_sounds()) {
            auto decoded = player::decode_sound(sound);
            benchmark::DoNotOptimize(decoded);
        }
    }
}
BENCHMARK(DecodeTheNoteSounds)->Unit(benchmark::kMillisecond);

void ResampleOneNoteTo48k(benchmark::State& state) {
    if (note_sounds().empty()) {
        state.SkipWithError("note sounds could not be built");
        return;
    }
    auto decoded = player::decode_sound(note_sounds().front());
    const player::Resampler resampler(decoded->rate, 48000);  // as the engine keeps one per rate
    for (auto _ : state) {
        auto out = resampler.run(decoded->samples, 1);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(ResampleOneNoteTo48k)->Unit(benchmark::kMillisecond);

void WorkOutTheResamplingWeights(benchmark::State& state) {
    for (auto _ : state) {
        player::Resampler resampler(11025, 48000);
        benchmark::DoNotOptimize(&resampler);
    }
}
BENCHMARK(WorkOutTheResamplingWeights)->Unit(benchmark::kMillisecond);

// From asking for the device to having it: SDL's audio subsystem started and the device open.
void OpenTheDevice(benchmark::State& state) {
    for (auto _ : state) {
        auto engine = player::AudioEngine::open_device();
        if (!engine->plays_on_a_device()) state.SkipWithError("no audio device");
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(OpenTheDevice)->Unit(benchmark::kMillisecond)->UseRealTime();

// From a note's start, with the device released, to the first buffer mixed on the device opened
// again: the time the note's silent lead-in has to cover.
void ReopenTheDeviceForANote(benchmark::State& state) {
    using Clock = player::AudioClock;
    if (note_sounds().empty()) {
        state.SkipWithError("note sounds could not be built");
        return;
    }
    std::atomic<Clock::rep> first_buffer{0};
    player::DeviceSettings settings;
    settings.release_after = std::chrono::milliseconds(0);
    settings.monitor = [&](std::span<const float>, Clock::time_point) {
        Clock::rep none = 0;
        first_buffer.compare_exchange_strong(none, Clock::now().time_since_epoch().count());
    };
    auto engine = player::AudioEngine::open_device(settings);
    if (!engine->plays_on_a_device()) {
        state.SkipWithError("no audio device");
        return;
    }
    const auto& sound = note_sounds().front();
    engine->define_sound(sound.id, sound);
    engine->wait_until_ready();
    for (auto _ : state) {
        while (engine->device_is_open()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        first_buffer.store(0);
        const auto asked = Clock::now();
        engine->start_sound(sound.id, {});
        while (first_buffer.load() == 0) std::this_thread::yield();
        const Clock::time_point mixed{Clock::duration(first_buffer.load())};
        state.SetIterationTime(std::chrono::duration<double>(mixed - asked).count());
    }
}
BENCHMARK(ReopenTheDeviceForANote)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

}  // namespace
