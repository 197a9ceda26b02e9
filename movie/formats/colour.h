// Colours as the data files write them.
#pragma once

#include <string_view>

#include "platform/swf/types.h"

namespace formats {

// "#RRGGBB" (opaque) or "#RRGGBBAA", hexadecimal digits in either case.
bool parse_colour(std::string_view text, swf::Rgba& out);

}  // namespace formats
