/*
 * Cuts UTF-8 text into characters, decodes them and encodes them, in two modes. `split` and
 * `decode_piece` are lenient together: `split` cuts pieces by the lead byte alone, and
 * `decode_piece` masks whatever bytes a piece holds. `decode_next` is strict: it checks the lead
 * pattern and every continuation byte, and refuses a bad sequence without moving. `encode` goes
 * the other way, for one code point.
 */
#include "platform/swf/utf8.h"

#include <algorithm>

namespace swf::utf8 {

std::vector<std::string_view> split(std::string_view text) {
    std::vector<std::string_view> pieces;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The length comes from the lead byte only: 0xC3 gives 2 and 0xE2 gives 3. A stray
        // continuation byte (0x80–0xBF) also counts as a 2-byte lead, and 0xF8–0xFF count as 4.
        std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // Clamped so a lead near the end gives a short piece rather than reading past the text.
        // Each step still advances by at least one byte.
        length = std::min(length, text.size() - i);
        pieces.push_back(text.substr(i, length));
        i += length;
    }
    return pieces;
}

char32_t decode_piece(std::string_view piece) {
    if (piece.empty()) return 0;
    const auto lead = static_cast<unsigned char>(piece[0]);
    if (lead < 0x80 || piece.size() == 1) return lead;
    // The mask follows the piece's actual size. For example, C3 A9 gives 0xC3 & 0x1F = 3, then (3
    // << 6) | 0x29 = 0xE9.
    char32_t code = lead & (piece.size() == 2 ? 0x1F : piece.size() == 3 ? 0x0F : 0x07);
    for (std::size_t i = 1; i < piece.size(); ++i) {
        code = (code << 6) | (static_cast<unsigned char>(piece[i]) & 0x3F);
    }
    return code;
}

bool decode_next(std::string_view text, std::size_t& pos, char32_t& out) {
    const auto c = static_cast<unsigned char>(text[pos]);
    const int extra = c < 0x80         ? 0
                      : (c >> 5) == 6  ? 1
                      : (c >> 4) == 14 ? 2
                      : (c >> 3) == 30 ? 3
                                       : -1;
    // `text[pos]` is read unchecked above, so `pos` must be below `text.size()`. This test then
    // needs the last byte, `pos + extra`, to be inside the text.
    if (extra < 0 || pos + extra >= text.size()) return false;
    // 0x3F >> extra gives 0x1F, 0x0F or 0x07 for 1, 2 or 3 extra bytes, keeping only the lead's
    // payload bits.
    char32_t code = extra == 0 ? c : c & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) return false;
        code = (code << 6) | (next & 0x3F);
    }
    // `out` and `pos` are written only after every continuation byte has passed, so a false return
    // leaves both as they were.
    out = code;
    pos += extra + 1;
    return true;
}

std::string encode(char32_t code) {
    std::string out;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | ((code >> 18) & 0x07));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

}  // namespace swf::utf8
