// The audio engine's costs: mixing one second of 64 overlapping note voices at 48 kHz in
// 256-frame callbacks (goal: 5 ms or less), and defining the 26 note sounds (decode + resample),
// also each half apart.
#include <benchmark/benchmark.h>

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

}  // namespace
