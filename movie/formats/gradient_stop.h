// Gradient stops as the data files write them: "RATIO:#RRGGBB" or "RATIO:#RRGGBBAA".
#pragma once

#include <optional>
#include <string_view>

#include "platform/swf/shape.h"

namespace formats {

// RATIO is the stop's place along the gradient as the format stores it: a whole number 0..255 in
// one to three decimal digits (no sign, no fraction, no exponent), so what a file says is exactly
// what the movie holds. The order of stops is the caller's rule.
std::optional<swf::GradientStop> parse_gradient_stop(std::string_view text);

}  // namespace formats
