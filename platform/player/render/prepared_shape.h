// A shape's geometry as Qt paths, with the brushes of its fills under no colour transform: made
// once per geometry and kept in the geometry's render slot.
#pragma once

#include <QBrush>
#include <QPainterPath>
#include <optional>
#include <vector>

#include "platform/player/scene/shape_geometry.h"

namespace player {

// A part of a fill or of a line's strokes, painted on its own so that a redraw of a small area
// skips the parts far from it. A fill's contours that overlap stay in one part, so each part
// fills exactly as the whole would.
struct PathChunk {
    QPainterPath path;
    QRectF bounds;  // shape coordinates
    // Lines only: the stroke's own area at the style's width, for strokes that scale with the
    // shape: filled from this instead of being stroked anew every frame.
    bool stroke_ready = false;
    QPainterPath stroke;
};

struct PreparedFill {
    const swf::FillStyle* style = nullptr;
    QPainterPath path;  // the whole fill
    std::vector<PathChunk> chunks;
    bool brush_ready = false;
    std::optional<QBrush> brush;  // untransformed colours; nothing when the fill paints nothing
};

struct PreparedLine {
    const swf::LineStyle* style = nullptr;
    std::vector<PathChunk> chunks;  // the centre lines
};

struct PreparedGroup {
    std::vector<PreparedFill> fills;
    std::vector<PreparedLine> lines;
};

struct PreparedShape {
    std::vector<PreparedGroup> groups;
    bool outline_ready = false;
    QPainterPath outline;  // every fill together: the area the shape covers as a mask
};

// The prepared form of `geometry`, made on first call.
PreparedShape& prepared(const ShapeGeometry& geometry);

// Contours as a Qt path: each contour a subpath, closed when it ends where it started (and
// `close_loops` is set).
QPainterPath to_path(const std::vector<Contour>& contours, bool close_loops);

// The union of all fills of the shape, for clipping.
const QPainterPath& outline(const ShapeGeometry& geometry);

}  // namespace player
