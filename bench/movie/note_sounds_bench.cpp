// How long the movie build spends on the note sounds: all 26 (synthesis + MP3), and one note's
// synthesis and encoding apart.
#include <benchmark/benchmark.h>

#include "movie/notes/mp3_encoder.h"
#include "movie/notes/note_set.h"
#include "movie/notes/note_sounds.h"
#include "movie/notes/synth.h"

namespace {

// Times the note-sound build: one benchmark runs the whole build from the notes directory each
// iteration, and the other two load the note set once before timing. Those two then time only the
// first note's synthesis, or only the MP3 encoding of samples synthesized once ahead.
const char* const kNotesDir = KEYPIANO_SOURCE_DIR "/assets/notes";

void BuildAllNoteSounds(benchmark::State& state) {
    for (auto _ : state) {
        auto sounds = notes::build_note_sounds(kNotesDir);
        if (!sounds) state.SkipWithError(sounds.error().describe().c_str());
        benchmark::DoNotOptimize(sounds);
    }
}
BENCHMARK(BuildAllNoteSounds)->Unit(benchmark::kMillisecond);

void SynthesizeOneNote(benchmark::State& state) {
    auto notes = notes::load_note_set(kNotesDir);
    if (!notes) {
        state.SkipWithError(notes.error().describe().c_str());
        // Returning before the loop keeps (*notes)[0] from being read when loading failed.
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(notes::synthesize_note((*notes)[0]));
}
BENCHMARK(SynthesizeOneNote)->Unit(benchmark::kMillisecond);

void EncodeOneNote(benchmark::State& state) {
    auto notes = notes::load_note_set(kNotesDir);
    if (!notes) {
        state.SkipWithError(notes.error().describe().c_str());
        return;
    }
    // Synthesized outside the loop, so only encoding is measured.
    std::vector<float> samples = notes::synthesize_note((*notes)[0]);
    for (auto _ : state) benchmark::DoNotOptimize(notes::encode_note_mp3(samples));
}
BENCHMARK(EncodeOneNote)->Unit(benchmark::kMillisecond);

}  // namespace
