// Point-in-shape tests on flattened outlines.
#include "platform/player/scene/hit_test.h"

#include <algorithm>
#include <cmath>

namespace player {
namespace {

// Projects p onto ab and clamps the parameter to the segment, so points past an end measure to
// that endpoint: a=(0,0), b=(10,0), p=(15,3) gives t=1.5→1 and distance √34≈5.83. A zero-length
// segment uses t=0, the distance to a.
double distance_to_segment(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

bool near_polyline(const std::vector<Point>& line, Point p, double reach) {
    // A one-point polyline counts as a dot; an empty one never hits.
    if (line.size() == 1) return std::hypot(p.x - line[0].x, p.y - line[0].y) <= reach;
    for (std::size_t i = 1; i < line.size(); ++i) {
        if (distance_to_segment(p, line[i - 1], line[i]) <= reach) return true;
    }
    return false;
}

}  // namespace

bool polygons_contain(const std::vector<std::vector<Point>>& polygons, FillRule rule, Point p) {
    // Winding number by signed crossings of a ray towards +x; even-odd looks at its parity.
    int winding = 0;
    for (const auto& polygon : polygons) {
        const std::size_t n = polygon.size();
        for (std::size_t i = 0; i < n; ++i) {
            const Point a = polygon[i];
            const Point b = polygon[(i + 1) % n];
            // The half-open comparison counts a vertex lying on the ray's line only once and skips
            // horizontal edges, which keeps the division below nonzero.
            if ((a.y <= p.y) == (b.y <= p.y)) continue;  // does not cross the ray's line
            const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (x > p.x) winding += b.y > a.y ? 1 : -1;
        }
    }
    // winding % 2 is −1 for odd negative counts, which still tests as nonzero.
    return rule == FillRule::NonZero ? winding != 0 : (winding % 2) != 0;
}

bool contains(const ShapeGeometry& shape, Point p) {
    if (!shape.bounds.contains(p)) return false;
    for (const StyleGroup& group : shape.groups) {
        for (const FillPath& fill : group.fills) {
            if (fill.bounds.contains(p) && polygons_contain(fill.polygons, shape.rule, p))
                return true;
        }
        for (const LinePath& line : group.lines) {
            const double reach = half_line_width(line.style);
            // Strokes reach half their width past the centreline, so the line's box is widened by
            // that before the exact test.
            if (!line.bounds.grown(reach).contains(p)) continue;
            for (const auto& polyline : line.polylines) {
                if (near_polyline(polyline, p, reach)) return true;
            }
        }
    }
    return false;
}

}  // namespace player
