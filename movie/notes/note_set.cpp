// Loading and checking the note table and the voices.
#include "movie/notes/note_set.h"

#include <cmath>
#include <limits>
#include <optional>

#include "movie/formats/table.h"

namespace notes {

namespace {

// Keys a to z, one slot each, indexed by letter - 'a'.
constexpr int kKeyCount = 26;
// Whole-number columns whose range the note rules check themselves.
constexpr long kIntMin = std::numeric_limits<int>::min();
constexpr long kIntMax = std::numeric_limits<int>::max();

base::Error error(std::string message) {
    return base::Error{std::move(message)};
}

// Exactly one lowercase letter: 'A', 'ab' or an empty cell fail, so the letter always indexes a
// slot 0..25.
base::Result<char> key_letter(const formats::TableRow& row) {
    std::string text = TRY(row.text("letter"));
    if (text.size() != 1 || text[0] < 'a' || text[0] > 'z') {
        return error("'" + text + "' is not a key letter a to z");
    }
    return text[0];
}

// Names must match exactly, case included: 'Low' or 'superhigh' fail.
base::Result<Band> band_named(const std::string& name) {
    if (name == "low") return Band::Low;
    if (name == "middle") return Band::Middle;
    if (name == "high") return Band::High;
    if (name == "super-high") return Band::SuperHigh;
    return error("'" + name + "' is not an octave band");
}

// The cell is read as any int and then limited to 1..65535, so e.g. 70000 or 0 fails before the
// narrowing cast.
base::Result<swf::CharacterId> character_id(const formats::TableRow& row, std::string_view column) {
    int id = TRY(row.integer(column, kIntMin, kIntMax));
    if (id < 1 || id > 65535) return error(std::string(column) + " out of range");
    return static_cast<swf::CharacterId>(id);
}

// Rows may come in any order: each lands in the slot of its letter, and a second row for the same
// letter fails. Pitch order is checked later, by load_note_set.
base::Status read_notes(const formats::Table& table, std::vector<std::optional<Note>>& notes) {
    for (const formats::TableRow& row : table.rows()) {
        Note note;
        note.letter = TRY(key_letter(row));
        note.band = TRY(band_named(TRY(row.text("band"))));
        note.degree = TRY(row.integer("degree", kIntMin, kIntMax));
        note.frequency = TRY(row.number("frequency"));
        note.nearest = TRY(row.text("nearest"));
        note.midi = TRY(row.integer("midi", kIntMin, kIntMax));
        note.cents = TRY(row.integer("cents", kIntMin, kIntMax));
        note.sound_id = TRY(character_id(row, "sound_id"));
        note.clip_id = TRY(character_id(row, "clip_id"));
        std::string key = std::string("key ") + note.letter;
        if (note.degree < 1 || note.degree > 7) return error(key + ": degree out of 1..7");
        if (note.frequency < 20 || note.frequency > 4000)
            return error(key + ": frequency out of range");
        // Each key uses two consecutive ids, e.g. sound 200 requires clip 201.
        if (note.clip_id != note.sound_id + 1) return error(key + ": clip id is not sound id + 1");
        // key_letter guarantees a..z, so the index is 0..25; load_note_set passes 26 slots.
        auto& slot = notes[static_cast<std::size_t>(note.letter - 'a')];
        if (slot) return error(key + " appears twice in the note table");
        slot = std::move(note);
    }
    return base::Ok{};
}

// Voices join notes by letter: a voice without a note row, or two voices for one key, fail. seen
// records which keys got a voice, so the loop at the end catches notes left without one.
base::Status read_voices(const formats::Table& table, std::vector<std::optional<Note>>& notes) {
    std::vector<bool> seen(kKeyCount, false);
    for (const formats::TableRow& row : table.rows()) {
        char letter = TRY(key_letter(row));
        std::string key = std::string("key ") + letter;
        auto& slot = notes[static_cast<std::size_t>(letter - 'a')];
        if (!slot) return error(key + " has a voice but no row in the note table");
        if (seen[static_cast<std::size_t>(letter - 'a')]) return error(key + " has two voices");
        seen[static_cast<std::size_t>(letter - 'a')] = true;
        // Fields are written straight into the note's voice; on any later error the whole load
        // fails, so a half-filled voice is never returned.
        Voice& v = slot->voice;
        v.inharmonicity = TRY(row.number("inharmonicity"));
        v.peak_dbfs = TRY(row.number("peak_dbfs"));
        v.partial_db[0] = TRY(row.number("partial2_db"));
        v.partial_db[1] = TRY(row.number("partial3_db"));
        v.partial_db[2] = TRY(row.number("partial4_db"));
        v.partial_decay = TRY(row.number("partial_decay"));
        v.prompt_share = TRY(row.number("prompt_share"));
        v.prompt_decay_s = TRY(row.number("prompt_decay_s"));
        v.prompt_rise_ms = TRY(row.number("prompt_rise_ms"));
        v.string1_decay_s = TRY(row.number("string1_decay_s"));
        v.string2_level_db = TRY(row.number("string2_level_db"));
        v.string2_decay_s = TRY(row.number("string2_decay_s"));
        std::string strings = TRY(row.text("strings"));
        if (strings == "unison") {
            v.strings = Strings::Unison;
        } else if (strings == "beating") {
            v.strings = Strings::Beating;
        } else {
            return error(key + ": strings must be unison or beating, not '" + strings + "'");
        }
        v.dip_margin_rad = TRY(row.number("dip_margin_rad"));
        v.attack_ms = TRY(row.number("attack_ms"));
        v.onset_s = TRY(row.number("onset_s"));
        v.fade_db = TRY(row.number("fade_db"));
        // Value rules come after all cells are read, so a row with both a missing column and a bad
        // value reports the missing column.
        if (v.peak_dbfs > 0) return error(key + ": peak above full scale");
        if (v.inharmonicity < 0 || v.inharmonicity > 0.01)
            return error(key + ": inharmonicity out of range");
        // A share below 1 keeps 1 − share positive, which the log10 in the beating check needs.
        if (v.prompt_share < 0 || v.prompt_share >= 1) {
            return error(key + ": prompt share out of 0..1");
        }
        if (v.string1_decay_s <= 0 || v.string2_decay_s <= 0 || v.prompt_decay_s <= 0)
            return error(key + ": decay times must be positive");
        if (v.attack_ms <= 0 || v.attack_ms > 200) return error(key + ": attack out of range");
        // The knock must peak within the contact time, e.g. attack 8 ms allows rise 0..8 ms.
        if (v.prompt_rise_ms < 0 || v.prompt_rise_ms > v.attack_ms) {
            return error(key + ": prompt rise out of 0 to the attack time");
        }
        if (v.onset_s < 0 || v.onset_s > 1) return error(key + ": onset out of range");
        if (v.fade_db < 0) return error(key + ": fade must not be negative");
        // Only beating voices are held to the dip margin range; unison voices may hold any value
        // there.
        if (v.strings == Strings::Beating && std::abs(v.dip_margin_rad) >= 1.5) {
            return error(key + ": dip margin out of -1.5..1.5 rad");
        }
        // The second string must start below what remains of the first after the prompt share:
        // with share 0.5, 20·log10(0.5) ≈ −6.02 dB, so string2_level_db must be under that, and
        // string 2 must decay more slowly.
        if (v.strings == Strings::Beating &&
            (v.string1_decay_s >= v.string2_decay_s ||
             v.string2_level_db >= 20 * std::log10(1 - v.prompt_share))) {
            return error(key + ": beating strings need a weaker, slower second string");
        }
    }
    // seen covers only keys with a note row; keys missing from both tables are left to
    // load_note_set, which reports them as missing from the note table.
    for (int i = 0; i < kKeyCount; ++i) {
        if (notes[static_cast<std::size_t>(i)] && !seen[static_cast<std::size_t>(i)]) {
            return error(std::string("key ") + static_cast<char>('a' + i) + " has no voice");
        }
    }
    return base::Ok{};
}

}  // namespace

// Both files are loaded before either is read, so a missing voices.tsv is reported ahead of any
// bad row in the note table.
base::Result<std::vector<Note>> load_note_set(const std::filesystem::path& notes_dir) {
    formats::Table note_table = TRY(formats::Table::load(notes_dir / "note_table.tsv"));
    formats::Table voice_table = TRY(formats::Table::load(notes_dir / "voices.tsv"));
    std::vector<std::optional<Note>> slots(kKeyCount);
    TRY(read_notes(note_table, slots));
    TRY(read_voices(voice_table, slots));
    std::vector<Note> notes;
    // Walking the slots a to z turns letter order into key order: every slot must be filled and
    // each frequency strictly above the last, e.g. a at 110 Hz then b at 110 Hz fails.
    for (int i = 0; i < kKeyCount; ++i) {
        auto& slot = slots[static_cast<std::size_t>(i)];
        if (!slot)
            return error(std::string("key ") + static_cast<char>('a' + i) +
                         " is missing from the note table");
        if (!notes.empty() && slot->frequency <= notes.back().frequency) {
            return error(std::string("key ") + slot->letter +
                         " is not higher than its left neighbour");
        }
        notes.push_back(std::move(*slot));
    }
    return notes;
}

}  // namespace notes
