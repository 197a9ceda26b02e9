// Geometry to Qt paths.
#include "platform/player/render/prepared_shape.h"

#include <memory>

namespace player {

QPainterPath to_path(const std::vector<Contour>& contours, bool close_loops) {
    QPainterPath path;
    for (const Contour& contour : contours) {
        if (contour.empty()) continue;
        path.moveTo(contour.front().from.x, contour.front().from.y);
        for (const Edge& e : contour) {
            if (e.curved) {
                path.quadTo(e.control.x, e.control.y, e.to.x, e.to.y);
            } else {
                path.lineTo(e.to.x, e.to.y);
            }
        }
        if (close_loops && is_closed(contour)) path.closeSubpath();
    }
    return path;
}

PreparedShape& prepared(const ShapeGeometry& geometry) {
    if (geometry.render_data) return *static_cast<PreparedShape*>(geometry.render_data.get());
    auto shape = std::make_shared<PreparedShape>();
    const Qt::FillRule rule =
        geometry.rule == FillRule::NonZero ? Qt::WindingFill : Qt::OddEvenFill;
    for (const StyleGroup& group : geometry.groups) {
        PreparedGroup out;
        for (const FillPath& fill : group.fills) {
            PreparedFill f;
            f.style = &fill.style;
            f.path = to_path(fill.contours, true);
            f.path.setFillRule(rule);
            out.fills.push_back(std::move(f));
        }
        for (const LinePath& line : group.lines) {
            out.lines.push_back({&line.style, to_path(line.strokes, !line.style.no_close)});
        }
        shape->groups.push_back(std::move(out));
    }
    geometry.render_data = shape;
    return *shape;
}

const QPainterPath& outline(const ShapeGeometry& geometry) {
    PreparedShape& shape = prepared(geometry);
    if (!shape.outline_ready) {
        shape.outline_ready = true;
        std::size_t fill_count = 0;
        for (const auto& group : shape.groups) fill_count += group.fills.size();
        for (const auto& group : shape.groups) {
            for (const auto& fill : group.fills) {
                // One fill keeps its own path (and fill rule); several are merged exactly.
                shape.outline = fill_count == 1 ? fill.path : shape.outline.united(fill.path);
            }
        }
    }
    return shape.outline;
}

}  // namespace player
