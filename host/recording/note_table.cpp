// Reading the note table's tab-separated text.
#include "host/recording/note_table.h"

#include <algorithm>
#include <charconv>

namespace recording {

namespace {

std::vector<std::string_view> split(std::string_view line, char separator) {
    std::vector<std::string_view> fields;
    for (;;) {
        std::size_t at = line.find(separator);
        fields.push_back(line.substr(0, at));
        if (at == std::string_view::npos) return fields;
        line.remove_prefix(at + 1);
    }
}

std::optional<int> number(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

const KeyNote* NoteTable::by_sound(int sound_id) const {
    auto it = std::find_if(rows.begin(), rows.end(),
                           [&](const KeyNote& row) { return row.sound_id == sound_id; });
    return it == rows.end() ? nullptr : &*it;
}

const KeyNote* NoteTable::by_letter(char letter) const {
    auto it = std::find_if(rows.begin(), rows.end(),
                           [&](const KeyNote& row) { return row.letter == letter; });
    return it == rows.end() ? nullptr : &*it;
}

NoteTable read_note_table(std::string_view tsv) {
    NoteTable table;
    std::optional<std::size_t> letter_at, midi_at, sound_at;
    int line_number = 0;
    for (std::string_view line : split(tsv, '\n')) {
        ++line_number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        const std::vector<std::string_view> fields = split(line, '\t');
        if (!letter_at) {
            for (std::size_t i = 0; i < fields.size(); ++i) {
                if (fields[i] == "letter") letter_at = i;
                if (fields[i] == "midi") midi_at = i;
                if (fields[i] == "sound_id") sound_at = i;
            }
            if (!letter_at || !midi_at || !sound_at) {
                table.error = "the header needs the columns letter, midi and sound_id";
                return table;
            }
            continue;
        }
        const std::size_t needed = std::max({*letter_at, *midi_at, *sound_at}) + 1;
        std::optional<int> midi = fields.size() >= needed ? number(fields[*midi_at]) : std::nullopt;
        std::optional<int> sound =
            fields.size() >= needed ? number(fields[*sound_at]) : std::nullopt;
        if (!midi || !sound || fields[*letter_at].size() != 1) {
            table.error = "line " + std::to_string(line_number) + " is not a row of the table";
            return table;
        }
        table.rows.push_back({fields[*letter_at][0], *midi, *sound});
    }
    if (table.rows.empty()) table.error = "the table has no rows";
    return table;
}

}  // namespace recording
