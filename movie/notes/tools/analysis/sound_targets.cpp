// Loading the sound figures of the note set.
#include "movie/notes/tools/analysis/sound_targets.h"

#include <string>

#include "movie/formats/table.h"

namespace notes {

namespace {

// A "-" in partialK_min means the partial has no range, and its max is then not read. Otherwise
// both min and max must parse as numbers.
base::Result<std::optional<Range>> range(const formats::TableRow& row, int partial) {
    std::string prefix = "partial" + std::to_string(partial);
    auto low = row.text(prefix + "_min");
    if (!low) return low.error();
    if (low.value() == "-") return std::optional<Range>();
    Range r{TRY(row.number(prefix + "_min")), TRY(row.number(prefix + "_max"))};
    return std::optional<Range>(r);
}

}  // namespace

base::Result<std::vector<SoundTargets>> load_sound_targets(const std::filesystem::path& notes_dir) {
    formats::Table table = TRY(formats::Table::load(notes_dir / "targets.tsv"));
    std::vector<SoundTargets> targets;
    // Rows must come in key order: row 0 must be 'a', row 1 'b', and so on.
    for (std::size_t index = 0; index < table.rows().size(); ++index) {
        const formats::TableRow& row = table.rows()[index];
        SoundTargets t;
        std::string letter = TRY(row.text("letter"));
        const char expected = static_cast<char>('a' + index);
        // A one-letter field is required. A third row reading "d", or "cc", fails with "row 3 is
        // not key c".
        if (letter.size() != 1 || letter[0] != expected) {
            std::string message = "targets.tsv: row " + std::to_string(index + 1);
            message += " is not key ";
            message.push_back(expected);
            return base::Error{message};
        }
        t.letter = letter[0];
        t.peak_dbfs = TRY(row.number("peak_dbfs"));
        t.rms_1s_dbfs = TRY(row.number("rms_1s_dbfs"));
        t.fall_20db_s = TRY(row.number("fall_20db_s"));
        t.end_db = TRY(row.number("end_db"));
        // Any decay text other than exactly "swell" counts as a smooth decay.
        t.swell = TRY(row.text("decay")) == "swell";
        for (int k = 2; k <= 4; ++k) t.partial_db[k - 2] = TRY(range(row, k));
        targets.push_back(t);
    }
    // The letter check already stops a table that runs out of order, so this catches one that ends
    // before z.
    if (targets.size() != 26) return base::Error{"targets.tsv: expected 26 keys"};
    return targets;
}

}  // namespace notes
