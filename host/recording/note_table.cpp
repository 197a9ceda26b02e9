// Reading the note table with the general table reader.
#include "host/recording/note_table.h"

#include <algorithm>
#include <string>

#include "platform/base/table.h"

namespace recording {

namespace {

base::Result<std::vector<KeyNote>> rows_of(std::string_view tsv) {
    const base::Table table = TRY(base::Table::parse(tsv, "note table"));
    // All three columns are checked before any row is read, so a missing column gives one error
    // that names it.
    for (const char* column : {"letter", "midi", "sound_id"}) {
        if (std::find(table.columns().begin(), table.columns().end(), column) ==
            table.columns().end()) {
            return base::error_at("note table", std::string("no column '") + column + "'");
        }
    }
    std::vector<KeyNote> rows;
    for (const base::TableRow& row : table.rows()) {
        const std::string letter = TRY(row.text("letter"));
        // Only a single lower-case ASCII letter is accepted; 'A' or 'ab' is an error that names
        // its row.
        if (letter.size() != 1 || letter[0] < 'a' || letter[0] > 'z') {
            return row.error("column 'letter': '" + letter + "' is not a letter a to z");
        }
        const long midi = TRY(row.integer("midi", 0, 127));
        // sound_id is limited to 1..65535 and midi to 0..127, so both fit an int.
        const long sound_id = TRY(row.integer("sound_id", 1, 65535));
        rows.push_back({letter[0], int(midi), int(sound_id)});
    }
    // A header with no rows is an error too, so empty rows with an empty error never happens.
    if (rows.empty()) return base::Error{"note table: the table has no rows"};
    return rows;
}

}  // namespace

// A linear search that returns the first row with the id when ids repeat, or nullptr when none
// matches.
const KeyNote* NoteTable::by_sound(int sound_id) const {
    auto it = std::find_if(rows.begin(), rows.end(),
                           [&](const KeyNote& row) { return row.sound_id == sound_id; });
    return it == rows.end() ? nullptr : &*it;
}

NoteTable read_note_table(std::string_view tsv) {
    NoteTable table;
    base::Result<std::vector<KeyNote>> rows = rows_of(tsv);
    // Exactly one of rows and error is filled: an empty error means the rows can be used.
    if (rows.ok()) {
        table.rows = std::move(rows).value();
    } else {
        table.error = rows.error().message;
    }
    return table;
}

}  // namespace recording
