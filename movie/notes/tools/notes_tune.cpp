// notes-tune: a development tool that tunes voices.tsv so the played notes (after the MP3 round
// trip) meet targets.tsv. Each round measures every note and moves each voice parameter toward its
// target along the figure it mainly sets: peak level → peak, second string's level → RMS of the
// first second (unison) or the prompt (beating), the decay that ends the first stage → fall by
// 20 dB, fade → end level (below the loudest stretch, and its own level), partial levels →
// balance just after the peak (into its range), onset → first audible sample, dip margin's size
// → swell (the voice picks its sign). A beating voice whose level still rises into the fade aims
// its fall up to a tenth short of the target. The shape of the strike (contact time, the knock's
// rise) and the partials' decay are left as the voice sets them. Run it after editing the voices;
// it rewrites the voice rows and keeps the comment lines.
//   notes-tune [NOTES_DIR [ROUNDS [KEYS]]]      e.g. notes-tune assets/notes 10 qr
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "movie/notes/note_set.h"
#include "movie/notes/note_sounds.h"
#include "movie/notes/tools/analysis/note_figures.h"
#include "movie/notes/tools/analysis/played_note.h"
#include "movie/notes/tools/analysis/sound_targets.h"

namespace {

constexpr double kOnsetTarget = 0.2635;   // first sample above -40 dBFS, seconds
constexpr double kSwellTarget = 7.0;      // dB
constexpr double kLeastFall = 1.0;        // dB the level falls in the half second before the fade
constexpr double kShortestFallAim = 0.9;  // of the target: how short a beating voice's fall may aim
constexpr double kFadeTarget = 15.0;      // dB of fade_db for beating strings
constexpr double kEndLevelMargin = 0.3;   // dB inside the range of the end's level
constexpr double kPartialMargin = 0.5;    // dB inside a partial's range
constexpr double kLoudestSecondString = 6.0;  // unison: dB over the first string
constexpr double kLargePrompt = 0.93;         // beyond it the prompt's decay sets the early level

std::string format_row(const notes::Note& note) {
    const notes::Voice& v = note.voice;
    char line[512];
    std::snprintf(line, sizeof line,
                  "%c\t%.2e\t%.3f\t%.2f\t%.2f\t%.2f\t%.2f\t%.3f\t%.4f\t%.1f\t%.4f\t%.3f\t%.4f\t%"
                  "s\t%.3f\t%.1f\t%.4f\t%.2f",
                  note.letter, v.inharmonicity, v.peak_dbfs, v.partial_db[0], v.partial_db[1],
                  v.partial_db[2], v.partial_decay, v.prompt_share, v.prompt_decay_s,
                  v.prompt_rise_ms, v.string1_decay_s, v.string2_level_db, v.string2_decay_s,
                  v.strings == notes::Strings::Beating ? "beating" : "unison", v.dip_margin_rad,
                  v.attack_ms, v.onset_s, v.fade_db);
    return line;
}

// `fall_aim` is the share of the fall's target the voice aims at, kept from round to round.
void step(notes::Note& note, const notes::NoteFigures& f, const notes::SoundTargets& t,
          double& fall_aim) {
    notes::Voice& v = note.voice;
    // A beating voice's first stage and its swell pull against each other: the longer the fall,
    // the later the dip, and the swell's recovery may still be rising into the fade. Then the
    // fall aims, for good, a little shorter, within what the note allows.
    if (v.strings == notes::Strings::Beating && f.before_fade_db < kLeastFall) {
        fall_aim = std::max(kShortestFallAim, fall_aim - 0.02);
    }
    v.peak_dbfs = std::min(-0.1, v.peak_dbfs + (t.peak_dbfs - f.peak_dbfs));
    v.onset_s += kOnsetTarget - f.first_audible_s;
    // The fade sets the end: its target below the loudest stretch, moved as far as needed to
    // bring the end's own level inside its range.
    const double loudest = f.end_dbfs + f.end_db;
    const double end_aim =
        loudest - std::clamp(loudest - t.end_db, notes::kEndLevelDbfs.min + kEndLevelMargin,
                             notes::kEndLevelDbfs.max - kEndLevelMargin);
    v.fade_db = std::max(0.0, v.fade_db + (end_aim - f.end_db));
    double fall_ratio =
        std::clamp(fall_aim * t.fall_20db_s / std::max(f.fall_20db_s, 0.01), 0.7, 1.4);
    double rms_error = t.rms_1s_dbfs - f.rms_1s_dbfs;
    if (v.strings == notes::Strings::Unison) {
        v.string2_decay_s *= fall_ratio;
        if (v.string2_level_db < kLoudestSecondString || rms_error < 0) {
            v.string2_level_db =
                std::min(kLoudestSecondString, v.string2_level_db + 0.8 * rms_error);
        } else {
            v.string1_decay_s =
                std::min(v.string1_decay_s * std::clamp(1 + 0.1 * rms_error, 0.8, 1.2),
                         0.5 * v.string2_decay_s);
        }
    } else {
        v.string1_decay_s = std::clamp(v.string1_decay_s * fall_ratio, 2 * v.prompt_decay_s,
                                       0.8 * v.string2_decay_s);
        // The second string keeps its level against what the prompt leaves of the first.
        const double second_below_first = v.string2_level_db - 20 * std::log10(1 - v.prompt_share);
        if (v.prompt_share >= kLargePrompt) {
            v.prompt_decay_s =
                std::clamp(v.prompt_decay_s * std::pow(10.0, rms_error / 20), 0.01, 0.2);
        } else {
            v.prompt_share = std::clamp(v.prompt_share - 0.03 * rms_error, 0.0, kLargePrompt);
        }
        v.string2_level_db = 20 * std::log10(1 - v.prompt_share) + second_below_first;
        // The margin's size sets the depth of the dip and so the swell; its sign, which the voice
        // chooses, whether the strings oppose after the crossover or before it.
        double side = v.dip_margin_rad < 0 ? -1.0 : 1.0;
        v.dip_margin_rad = side * std::clamp(std::abs(v.dip_margin_rad) +
                                                 0.03 * (f.swell_after_fall_db - kSwellTarget),
                                             0.05, 1.2);
        // The tail sets how much of the end level the fade has to make: keep the fade moderate.
        if (v.fade_db < kFadeTarget - 3) v.string2_decay_s *= 1.1;
        if (v.fade_db > kFadeTarget + 3) v.string2_decay_s *= 0.92;
    }
    for (int k = 0; k < 3; ++k) {
        // A balance inside its range (kept clear of the edges) stays as the voice has it.
        if (!t.partial_db[k]) continue;
        const notes::Range& range = *t.partial_db[k];
        const double margin = std::min(kPartialMargin, (range.max - range.min) / 2);
        const double aim = std::clamp(f.partial_db[k], range.min + margin, range.max - margin);
        v.partial_db[k] += 0.7 * (aim - f.partial_db[k]);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path notes_dir = argc > 1 ? argv[1] : KEYPIANO_NOTES_DIR;
    int rounds = argc > 2 ? std::atoi(argv[2]) : 6;
    const std::string keys = argc > 3 ? argv[3] : "abcdefghijklmnopqrstuvwxyz";  // keys to tune
    auto notes = notes::load_note_set(notes_dir);
    auto targets = notes::load_sound_targets(notes_dir);
    if (!notes || !targets) {
        std::fprintf(stderr, "notes-tune: %s\n",
                     (!notes ? notes.error() : targets.error()).describe().c_str());
        return 1;
    }
    std::vector<double> fall_aims(notes->size(), 1.0);
    for (int round = 0; round < rounds; ++round) {
        double worst = 0;
        for (std::size_t i = 0; i < notes->size(); ++i) {
            notes::Note& note = (*notes)[i];
            auto sound = notes::build_note_sound(note);
            base::Result<notes::PlayedNote> played =
                sound ? notes::play_note_sound(*sound)
                      : base::Result<notes::PlayedNote>(sound.error());
            if (!played) {
                std::fprintf(stderr, "notes-tune: %s\n", played.error().describe().c_str());
                return 1;
            }
            notes::NoteFigures f =
                notes::measure_note(played->samples, note.frequency, note.voice.inharmonicity);
            worst = std::max({worst, std::abs(f.peak_dbfs - (*targets)[i].peak_dbfs),
                              std::abs(f.rms_1s_dbfs - (*targets)[i].rms_1s_dbfs)});
            if (keys.find(note.letter) != std::string::npos)
                step(note, f, (*targets)[i], fall_aims[i]);
        }
        std::printf("round %d: worst level error %.2f dB\n", round + 1, worst);
    }
    // Rewrite the voices: comments and header as they were, tuned rows.
    std::ifstream in(notes_dir / "voices.tsv");
    std::ostringstream kept;
    std::string line;
    while (std::getline(in, line)) {
        kept << line << '\n';
        if (!line.empty() && line[0] != '#') break;  // the header row
    }
    std::ofstream out(notes_dir / "voices.tsv");
    out << kept.str();
    for (const notes::Note& note : *notes) out << format_row(note) << '\n';
    return out ? 0 : 1;
}
