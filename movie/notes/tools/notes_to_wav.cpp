// notes-to-wav: builds the note sounds, plays each back through the MP3 decoder as a player does,
// writes a.wav to z.wav (11025 Hz, mono) and prints the measured figures beside their targets:
// levels and times first, then the end level and the partials just after the peak.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "movie/notes/note_format.h"
#include "movie/notes/note_set.h"
#include "movie/notes/note_sounds.h"
#include "movie/notes/tools/analysis/note_figures.h"
#include "movie/notes/tools/analysis/played_note.h"
#include "movie/notes/tools/analysis/sound_targets.h"
#include "platform/media/wav_file.h"

namespace {

// Reports a failure on stderr under the tool's name and returns 1, so that `main` can return it
// directly. Usage errors return 2 instead.
int fail(const std::string& message) {
    std::fprintf(stderr, "notes-to-wav: %s\n", message.c_str());
    return 1;
}

// One partial's balance and its range; '!' marks a balance more than 1 dB outside the range.
void print_partial(double measured, const std::optional<notes::Range>& range) {
    // A partial with no target range prints a dash and "none" in the same column width as a
    // measured value, so the later columns stay aligned.
    if (!range) {
        std::printf("   %7s(   none   )", "-");
        return;
    }
    // The 1 dB slack is applied on both sides. For example, with a range of -10 to -4, a measured
    // -10.8 prints unmarked, while -11.5 falls below -11 and gets '!'.
    bool off = measured < range->min - 1 || measured > range->max + 1;
    std::printf("  %c%6.1f(%4.0f to %3.0f)", off ? '!' : ' ', measured, range->min, range->max);
}

}  // namespace

// Parses the arguments, builds every note sound and plays it back. Each playback is written as
// "<letter>.wav" and measured, and the tool prints two tables: levels and times per key first,
// then the end level and partial balances.
int main(int argc, char** argv) {
    std::filesystem::path notes_dir = KEYPIANO_NOTES_DIR;
    std::filesystem::path out_dir;
    for (int i = 1; i < argc; ++i) {
        // "--notes" is taken only when a value follows it. A trailing "--notes" starts with '-',
        // so it falls through to the usage branch.
        if (std::strcmp(argv[i], "--notes") == 0 && i + 1 < argc) {
            notes_dir = argv[++i];
        } else if (argv[i][0] != '-' && out_dir.empty()) {
            out_dir = argv[i];
        } else {
            out_dir.clear();
            break;
        }
    }
    if (out_dir.empty()) {
        std::fprintf(stderr, "usage: notes-to-wav [--notes NOTES_DIR] OUT_DIR\n");
        return 2;
    }
    std::error_code ec;
    // The error_code overload reports failure through `ec` instead of throwing. A directory that
    // already exists is not an error.
    std::filesystem::create_directories(out_dir, ec);
    if (ec) return fail("cannot create " + out_dir.string() + ": " + ec.message());

    auto notes = notes::load_note_set(notes_dir);
    if (!notes) return fail(notes.error().describe());
    // A failure to load the targets is not fatal. The target columns then show a
    // default-constructed SoundTargets for every key.
    auto targets = notes::load_sound_targets(notes_dir);
    auto sounds = notes::build_note_sounds(notes_dir);
    if (!sounds) return fail(sounds.error().describe());

    std::vector<notes::NoteFigures> figures;
    std::printf(
        "key  cents(early/late)  peak(target)   rms1s(target)    fall20(target)  "
        "end(target)  swell  fade/before  onset  loudest\n");
    // Notes and sounds are indexed with the same `i`, so the two lists must line up key for key,
    // in the same order.
    for (std::size_t i = 0; i < sounds->size(); ++i) {
        const notes::Note& note = (*notes)[i];
        auto played = notes::play_note_sound((*sounds)[i]);
        if (!played)
            return fail(std::string("key ") + note.letter + ": " + played.error().describe());
        auto path = out_dir / (std::string(1, note.letter) + ".wav");
        // The played samples are written as one channel at the notes' sample rate.
        auto written = media::write_wav(path, played->samples, 1, notes::kSampleRate);
        if (!written) return fail(written.error().describe());
        notes::NoteFigures f =
            notes::measure_note(played->samples, note.frequency, note.voice.inharmonicity);
        notes::SoundTargets t = targets ? (*targets)[i] : notes::SoundTargets{};
        // The swell column shows `swell_after_fall_db` when the target has `swell` set, and
        // `decay_swell_db` otherwise.
        std::printf(
            "%c    %+5.2f/%+5.2f      %6.2f(%5.1f)  %6.2f(%5.1f)  %5.2f(%4.2f)    "
            "%5.1f(%2.0f)     %4.1f   %4.1f/%4.1f   %.3f  %.3f\n",
            note.letter, notes::cents(f.partial1_hz, note.frequency),
            notes::cents(f.partial1_late_hz, note.frequency), f.peak_dbfs, t.peak_dbfs,
            f.rms_1s_dbfs, t.rms_1s_dbfs, f.fall_20db_s, t.fall_20db_s, f.end_db, t.end_db,
            t.swell ? f.swell_after_fall_db : f.decay_swell_db, f.fade_db, f.before_fade_db,
            f.first_audible_s, f.loudest_sample_s);
        // The figures are kept so that the whole level table prints before the partials table
        // starts.
        figures.push_back(f);
    }
    std::printf(
        "\nkey  end dBFS   partial2 just after the peak, partial3, partial4 (target ranges)\n");
    for (std::size_t i = 0; i < figures.size(); ++i) {
        const notes::NoteFigures& f = figures[i];
        notes::SoundTargets t = targets ? (*targets)[i] : notes::SoundTargets{};
        std::printf("%c    %6.1f ", (*notes)[i].letter, f.end_dbfs);
        // Entries 0 to 2 of `partial_db` are the columns the header names partial2, partial3 and
        // partial4.
        for (int k = 0; k < 3; ++k) print_partial(f.partial_db[k], t.partial_db[k]);
        std::printf("\n");
    }
    return 0;
}
