// The note table the program carries, read as the recorder reads it, and a key's MIDI note in it:
// what the tests expect in saved MIDI files.
#pragma once

#include <string_view>

#include "host/embedded_data.h"
#include "host/recording/note_table.h"

namespace key_notes {

inline recording::NoteTable carried_table() {
    const auto bytes = host::note_table_bytes();
    return recording::read_note_table(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// The MIDI note of key `letter`; -1 when the table has none.
inline int midi_of(const recording::NoteTable& table, char letter) {
    for (const recording::KeyNote& row : table.rows) {
        if (row.letter == letter) return row.midi;
    }
    return -1;
}

}  // namespace key_notes
