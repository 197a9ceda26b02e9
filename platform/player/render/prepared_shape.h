// A shape's geometry as Qt paths, with the brushes of its fills under no colour transform: made
// once per geometry and kept in the geometry's render slot.
#pragma once

#include <QBrush>
#include <QPainterPath>
#include <optional>
#include <vector>

#include "platform/player/scene/shape_geometry.h"

namespace player {

struct PreparedFill {
    const swf::FillStyle* style = nullptr;
    QPainterPath path;
    bool brush_ready = false;
    std::optional<QBrush> brush;  // untransformed colours; nothing when the fill paints nothing
};

struct PreparedLine {
    const swf::LineStyle* style = nullptr;
    QPainterPath path;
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
