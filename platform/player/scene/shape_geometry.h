// A shape's records turned into what a renderer paints and a hit tester probes: per fill style
// the closed contours that bound it, per line style the strokes, in paint order, in twips.
#pragma once

#include <memory>
#include <vector>

#include "platform/player/scene/outline.h"
#include "platform/swf/shape.h"

namespace player {

// How overlapping contours of one fill combine: even-odd unless the shape asks for non-zero
// winding (DefineShape4's UsesFillWindingRule).
enum class FillRule { EvenOdd, NonZero };

struct FillPath {
    swf::FillStyle style;
    std::vector<Contour> contours;  // closed unless the records left a gap
    Box bounds;
    std::vector<std::vector<Point>> polygons;  // the contours flattened, for hit testing
};

struct LinePath {
    swf::LineStyle style;
    std::vector<Contour> strokes;               // runs of connected edges, in record order
    Box bounds;                                 // of the centre lines
    std::vector<std::vector<Point>> polylines;  // the strokes flattened, for hit testing
};

// One set of styles (the shape's own, or those a style change brought in). Groups paint in
// order; within a group every fill paints before every line.
struct StyleGroup {
    std::vector<FillPath> fills;
    std::vector<LinePath> lines;
};

struct ShapeGeometry {
    std::vector<StyleGroup> groups;
    FillRule rule = FillRule::EvenOdd;
    Box fill_bounds;  // of every edge
    Box bounds;       // with half of each line's width around its strokes

    // A renderer's prepared form of this geometry (paths, brushes), made on first use and
    // living as long as the geometry.
    mutable std::shared_ptr<void> render_data;
};

// The geometry of a SHAPEWITHSTYLE (or of a glyph's SHAPE with `fills` standing for its
// implied style). Style indices beyond the current arrays count as "no style".
ShapeGeometry build_geometry(const swf::Shape& shape, FillRule rule = FillRule::EvenOdd);

// How far (twips) flattened curves may stray from the true curve in hit testing.
constexpr double kFlatteningTolerance = 2.0;

// Half of a line style's drawn width in twips; a hairline (width 0) counts as one pixel wide.
double half_line_width(const swf::LineStyle& style);

}  // namespace player
