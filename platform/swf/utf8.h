// UTF-8 text as SWF strings carry it: splitting into characters, decoding and encoding code
// points. Script strings are taken leniently (whatever bytes a movie holds still split into
// pieces); text that must be well formed is decoded strictly.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace swf::utf8 {

// The characters of `text`, each as its bytes. Lenient: a lead byte sets the length of its
// piece whatever follows, and a piece cut short by the end of the text is kept.
std::vector<std::string_view> split(std::string_view text);

// The code point of one piece from split(), leniently: continuation bits are taken as they are.
char32_t decode_piece(std::string_view piece);

// Decodes the character at `pos` and moves past it. Strict: false (and `pos` unchanged) when
// the bytes there are not a well-formed sequence.
bool decode_next(std::string_view text, std::size_t& pos, char32_t& out);

// The bytes of one code point (up to 0x10FFFF).
std::string encode(char32_t code);

}  // namespace swf::utf8
