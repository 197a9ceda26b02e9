// One gradient stop: a ratio and a colour.
#include "movie/formats/gradient_stop.h"

#include "movie/formats/colour.h"

namespace formats {

// Digits before the colon are checked one by one, so signs, spaces and fractions fail; at most
// three digits keeps the sum small, e.g. "128:#ff0000" gives ratio 128 and opaque red.
std::optional<swf::GradientStop> parse_gradient_stop(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon > 3) return std::nullopt;
    unsigned ratio = 0;
    for (char digit : text.substr(0, colon)) {
        if (digit < '0' || digit > '9') return std::nullopt;
        ratio = ratio * 10 + static_cast<unsigned>(digit - '0');
    }
    // Three digits reach 999, hence this range check: "300:#000000" fails here while "255:#000000"
    // passes.
    if (ratio > 255) return std::nullopt;
    swf::GradientStop stop;
    stop.ratio = static_cast<std::uint8_t>(ratio);
    if (!parse_colour(text.substr(colon + 1), stop.color)) return std::nullopt;
    return stop;
}

}  // namespace formats
