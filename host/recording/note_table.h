// The piano's note table as the recorder needs it: which key letter each of the movie's note
// sounds belongs to, and the MIDI note number nearest to its pitch. Read from the same
// tab-separated table the movie is built from.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace recording {

struct KeyNote {
    char letter = 'a';
    int midi = 0;      // nearest equal-tempered note
    int sound_id = 0;  // the movie's DefineSound of this key
};

struct NoteTable {
    std::vector<KeyNote> rows;
    std::string error;  // why the table could not be read; empty when it was

    const KeyNote* by_sound(int sound_id) const;
};

// Reads the columns letter, midi and sound_id (named by the header line) of a note table;
// lines starting with '#' are comments. Every row has a cell for every column.
NoteTable read_note_table(std::string_view tsv);

}  // namespace recording
