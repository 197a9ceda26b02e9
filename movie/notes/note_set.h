// The note set: the note table (which key plays which note, under which ids) joined with the
// voice of each key (the parameters its sound is synthesised from). Both are data files in the
// notes folder: note_table.tsv and voices.tsv.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/result.h"
#include "platform/swf/types.h"

namespace notes {

enum class Band { Low, Middle, High, SuperHigh };

// How the two strings of a note sound together.
enum class Strings {
    Unison,   // in tune and in phase: the note decays smoothly in two stages
    Beating,  // detuned around the note's frequency: the level dips and swells back
};

struct Voice {
    double inharmonicity = 0;   // B: partial k at k·f1·√((1 + B·k²) / (1 + B))
    double peak_dbfs = 0;       // loudest sample of the synthesised note
    double partial_db[3] = {};  // partials 2, 3, 4 at the strike, relative to partial 1
    double partial_decay = 0;   // partial k decays (1 + partial_decay·(k − 1)) times as fast
    double prompt_share = 0;    // share of the first string's strike that dies at once
    double prompt_decay_s = 0;  // amplitude time constant of that share
    // 0: the prompt share sounds from the strike like the rest of the string. Above 0: it is the
    // hammer's knock, rising with this time constant to its peak at the end of the contact time.
    double prompt_rise_ms = 0;
    double string1_decay_s = 0;   // amplitude time constant of the rest of the first string
    double string2_level_db = 0;  // second string at the strike, relative to the first
    double string2_decay_s = 0;
    Strings strings = Strings::Unison;
    // Beating: how far short of full opposition the strings are as the first string falls to the
    // second; below 0, how far past it (the dip comes earlier).
    double dip_margin_rad = 0;
    double attack_ms = 0;  // hammer contact time
    double onset_s = 0;    // when the hammer strikes, from the note's first sample
    double fade_db = 0;    // fade over the note's last half second
};

struct Note {
    char letter = 'a';
    Band band = Band::Low;
    int degree = 1;
    double frequency = 0;  // first partial, Hz
    std::string nearest;   // nearest equal-tempered note, e.g. "C#3"
    int midi = 0;
    int cents = 0;  // distance from the nearest note
    swf::CharacterId sound_id = 0;
    swf::CharacterId clip_id = 0;  // the key clip whose pressed frame starts the sound
    Voice voice;
};

// Reads note_table.tsv and voices.tsv of `notes_dir`: 26 notes, a to z. Fails with a message
// naming file, line and column on a missing file, a bad field, a missing or repeated key, a
// clip id that is not sound id + 1, or a pitch that does not rise from key to key.
base::Result<std::vector<Note>> load_note_set(const std::filesystem::path& notes_dir);

}  // namespace notes
