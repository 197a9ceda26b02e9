// The data the program carries inside itself, generated at build time from assets/.
#pragma once

#include <cstdint>
#include <span>

namespace host {

// assets/score/scores.txt: the score text, UTF-8 with CR LF line breaks.
std::span<const std::uint8_t> score_text_bytes();
// assets/icons/keypiano.png: the program's icon.
std::span<const std::uint8_t> program_icon_bytes();
// assets/notes/note_table.tsv: the note table, tab-separated.
std::span<const std::uint8_t> note_table_bytes();
// host/translations/keypiano_en.ts, compiled: the program's texts in English.
std::span<const std::uint8_t> english_translation_bytes();
// The piano movie: a compressed SWF movie.
std::span<const std::uint8_t> movie_bytes();

}  // namespace host
