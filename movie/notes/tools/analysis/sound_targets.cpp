// Loading the sound figures of the note set.
#include "movie/notes/tools/analysis/sound_targets.h"

#include <string>

#include "movie/notes/table_file.h"

namespace notes {

namespace {

swf::Result<std::optional<Range>> range(const TableFile& table, std::size_t row, int partial) {
    std::string prefix = "partial" + std::to_string(partial);
    auto low = table.text(row, prefix + "_min");
    if (!low) return low.error();
    if (low.value() == "-") return std::optional<Range>();
    Range r{SWF_TRY(table.number(row, prefix + "_min")),
            SWF_TRY(table.number(row, prefix + "_max"))};
    return std::optional<Range>(r);
}

}  // namespace

swf::Result<std::vector<SoundTargets>> load_sound_targets(const std::filesystem::path& notes_dir) {
    TableFile table = SWF_TRY(TableFile::load(notes_dir / "targets.tsv"));
    std::vector<SoundTargets> targets;
    for (std::size_t row = 0; row < table.row_count(); ++row) {
        SoundTargets t;
        std::string letter = SWF_TRY(table.text(row, "letter"));
        const char expected = static_cast<char>('a' + row);
        if (letter.size() != 1 || letter[0] != expected) {
            std::string message = "targets.tsv: row " + std::to_string(row + 1);
            message += " is not key ";
            message.push_back(expected);
            return swf::Error{message, 0, ""};
        }
        t.letter = letter[0];
        t.peak_dbfs = SWF_TRY(table.number(row, "peak_dbfs"));
        t.rms_1s_dbfs = SWF_TRY(table.number(row, "rms_1s_dbfs"));
        t.fall_20db_s = SWF_TRY(table.number(row, "fall_20db_s"));
        t.end_db = SWF_TRY(table.number(row, "end_db"));
        t.swell = SWF_TRY(table.text(row, "decay")) == "swell";
        for (int k = 2; k <= 4; ++k) t.partial_db[k - 2] = SWF_TRY(range(table, row, k));
        targets.push_back(t);
    }
    if (targets.size() != 26) return swf::Error{"targets.tsv: expected 26 keys", 0, ""};
    return targets;
}

}  // namespace notes
