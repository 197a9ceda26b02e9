// Turns contours in px into SWF shape records in twips, with the fill side chosen from each
// path's winding, and measures the edge bounds.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "movie/art/path_data.h"
#include "platform/swf/shape.h"
#include "platform/swf/types.h"

namespace art {

// Bounds accumulated over edges; empty until the first point.
struct BoundsBuilder {
    bool empty = true;
    swf::Rect rect;
    void add(swf::Twips x, swf::Twips y);
    void add(const BoundsBuilder& other, swf::Twips grow = 0);
};

// One filled and/or stroked path of a style group, as indices into the group's style arrays
// (1-based; 0 means none).
struct PathStyles {
    std::uint32_t fill = 0;
    std::uint32_t line = 0;
};

// Signed area of the contours in px² (shoelace, curves through their control polygon's
// midpoint). Positive means clockwise on screen (y down): the inside lies right of the edges.
double signed_area(const std::vector<Contour>& contours);

// Appends the records that draw `contours`: a style change that selects the styles (and carries
// `new_styles` when given) at the first contour, a move-to at every contour, then the edges.
// Filled contours are closed with a straight edge when they end elsewhere. Zero-length edges are
// dropped unless `keep_empty_edges` (morph shapes need their edges paired one to one).
// Returns the edge bounds of what was drawn.
BoundsBuilder append_path_records(const std::vector<Contour>& contours, PathStyles styles,
                                  std::optional<swf::NewStyles> new_styles, bool keep_empty_edges,
                                  std::vector<swf::ShapeRecord>& records);

// Closes a filled contour by appending a straight segment back to its start when needed, so
// that start and end of a morph can be paired segment by segment.
void close_for_fill(std::vector<Contour>& contours);

}  // namespace art
