// A morph shape at one point of its tween, as an ordinary shape.
#pragma once

#include <cstdint>

#include "platform/swf/shape.h"
#include "platform/swf/tags.h"

namespace player {

// The morph's position for a placement ratio: 0 → start shape, 65535 → end shape.
inline double morph_progress(std::uint16_t ratio) {
    return ratio / 65535.0;
}

// Every edge, style, colour, width and matrix of `morph` interpolated at `t` (0..1). Start and
// end edges pair up record by record; a straight edge paired with a curve counts as a curve
// through its midpoint. A shorter end list leaves the remaining edges at their start shape.
swf::Shape morph_shape_at(const swf::DefineMorphShape& morph, double t);

}  // namespace player
