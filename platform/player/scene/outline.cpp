// Points, edges and boxes of outlines.
#include "platform/player/scene/outline.h"

#include <cmath>
#include <optional>

namespace player {

Point Edge::at(double t) const {
    // t is not clamped; values outside 0..1 extrapolate along the line or curve.
    if (!curved) return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
    const double u = 1 - t;
    return {u * u * from.x + 2 * u * t * control.x + t * t * to.x,
            u * u * from.y + 2 * u * t * control.y + t * t * to.y};
}

void Box::add(Point p) {
    if (!has_area) {
        // The first point sets both corners, so a one-point box has zero size but still contains
        // that point.
        x_min = x_max = p.x;
        y_min = y_max = p.y;
        has_area = true;
        return;
    }
    x_min = std::min(x_min, p.x);
    x_max = std::max(x_max, p.x);
    y_min = std::min(y_min, p.y);
    y_max = std::max(y_max, p.y);
}

void Box::add(const Box& other) {
    // Skipping an empty box keeps its zero fields from pulling this box towards the origin.
    if (other.empty()) return;
    add(Point{other.x_min, other.y_min});
    add(Point{other.x_max, other.y_max});
}

void Box::add(const Edge& edge) {
    add(edge.from);
    add(edge.to);
    if (!edge.curved) return;
    // A quadratic's extreme on one axis lies where its derivative vanishes:
    // t = (from - control) / (from - 2·control + to).
    auto extreme = [&](double p0, double p1, double p2) -> std::optional<double> {
        const double denominator = p0 - 2 * p1 + p2;
        // A zero denominator means the curve is linear on that axis and has no interior extreme.
        if (denominator == 0) return std::nullopt;
        const double t = (p0 - p1) / denominator;
        // Only interior t count, since the endpoints are already added: from.y=0, control.y=10,
        // to.y=0 gives t=0.5 and adds y=5.
        if (t <= 0 || t >= 1) return std::nullopt;
        return t;
    };
    if (auto t = extreme(edge.from.x, edge.control.x, edge.to.x)) add(edge.at(*t));
    if (auto t = extreme(edge.from.y, edge.control.y, edge.to.y)) add(edge.at(*t));
}

Box Box::grown(double margin) const {
    if (empty()) return *this;
    return {x_min - margin, y_min - margin, x_max + margin, y_max + margin, true};
}

Box Box::mapped(const Affine& m) const {
    Box out;
    if (empty()) return out;
    // All four corners are mapped because a rotation or skew can carry any of them to an extreme
    // of the result.
    for (auto [x, y] : {std::array{x_min, y_min}, std::array{x_max, y_min},
                        std::array{x_min, y_max}, std::array{x_max, y_max}}) {
        auto [mx, my] = m.apply(x, y);
        out.add(Point{mx, my});
    }
    return out;
}

std::optional<Affine> inverse(const Affine& m) {
    const double det = m.a * m.d - m.b * m.c;
    // A zero or non-finite determinant leaves no usable inverse.
    if (det == 0 || !std::isfinite(det)) return std::nullopt;
    Affine out;
    out.a = m.d / det;
    out.b = -m.b / det;
    out.c = -m.c / det;
    out.d = m.a / det;
    // The translation is the inverted linear part applied to −(tx, ty).
    out.tx = -(out.a * m.tx + out.c * m.ty);
    out.ty = -(out.b * m.tx + out.d * m.ty);
    return out;
}

std::vector<Point> flatten(const Contour& contour, double tolerance) {
    std::vector<Point> points;
    if (contour.empty()) return points;
    points.reserve(contour.size() + 1);
    // Each edge adds only its end, so a connected contour yields each joint once, and a closed
    // contour repeats its first point at the end.
    points.push_back(contour.front().from);
    for (const Edge& edge : contour) {
        if (edge.curved) {
            // The control point's distance from the chord bounds the curve's deviation (half of
            // it); the deviation of n pieces falls with n².
            const double dx = edge.from.x - 2 * edge.control.x + edge.to.x;
            const double dy = edge.from.y - 2 * edge.control.y + edge.to.y;
            // For example, a deviation of 40 with a tolerance of 2.5 gives √16 = 4 pieces, adding
            // the points at t = 0.25, 0.5 and 0.75 before the edge's end.
            const double deviation = std::sqrt(dx * dx + dy * dy) / 4;
            const int pieces =
                std::clamp(static_cast<int>(std::ceil(std::sqrt(deviation / tolerance))), 1, 64);
            for (int i = 1; i < pieces; ++i) points.push_back(edge.at(double(i) / pieces));
        }
        points.push_back(edge.to);
    }
    return points;
}

}  // namespace player
