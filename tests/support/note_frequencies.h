// The pitch of each key a to z as the note table gives it: what tests listen for in played sound.
#pragma once

#include <map>

#include "platform/base/table.h"

namespace test_support {

inline std::map<char, double> note_frequencies() {
    std::map<char, double> frequencies;
    auto table = base::Table::load(KEYPIANO_SOURCE_DIR "/assets/notes/note_table.tsv");
    if (!table.ok()) return frequencies;
    for (const base::TableRow& row : table->rows()) {
        auto letter = row.text("letter");
        auto frequency = row.number("frequency");
        if (letter.ok() && frequency.ok() && letter->size() == 1) {
            frequencies[letter->front()] = *frequency;
        }
    }
    return frequencies;
}

}  // namespace test_support
