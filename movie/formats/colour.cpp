// Colours written in hexadecimal.
#include "movie/formats/colour.h"

#include <charconv>
#include <cstdint>

namespace formats {

// Length 7 or 9 with a leading '#' means three or four hex pairs; a six-digit colour keeps alpha
// at 255, so "#102030" gives 16, 32, 48, 255.
bool parse_colour(std::string_view text, swf::Rgba& out) {
    if ((text.size() != 7 && text.size() != 9) || text.front() != '#') return false;
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const char* first = text.data() + 1 + i * 2;
        unsigned value = 0;
        auto [end, ec] = std::from_chars(first, first + 2, value, 16);
        // from_chars must consume both characters of the pair; a sign or a non-hex digit in either
        // place fails here.
        if (ec != std::errc() || end != first + 2) return false;
        bytes[i] = static_cast<std::uint8_t>(value);
    }
    out = swf::Rgba{bytes[0], bytes[1], bytes[2], bytes[3]};
    return true;
}

}  // namespace formats
