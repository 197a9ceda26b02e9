// Outlines in character space: points, straight and quadratic edges, contours and boxes, in
// twips. The vocabulary of the shape geometry, the hit tester and the renderers.
#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "platform/player/scene/scene.h"

namespace player {

struct Point {
    double x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

// One edge of an outline: a straight line, or a quadratic Bézier through `control`.
struct Edge {
    Point from, control, to;
    bool curved = false;

    Edge reversed() const { return {to, control, from, curved}; }
    // The point at parameter t (0 = from, 1 = to).
    Point at(double t) const;
};

// Edges that follow one another, each starting where the previous one ends.
using Contour = std::vector<Edge>;

inline bool is_closed(const Contour& contour) {
    return !contour.empty() && contour.front().from == contour.back().to;
}

// An axis-aligned box; `empty()` until a point is added.
struct Box {
    double x_min = 0, y_min = 0, x_max = 0, y_max = 0;
    bool has_area = false;

    bool empty() const { return !has_area; }
    void add(Point p);
    void add(const Box& other);
    void add(const Edge& edge);  // the edge's exact extent, curve bulges included
    Box grown(double margin) const;
    bool contains(Point p) const {
        return has_area && p.x >= x_min && p.x <= x_max && p.y >= y_min && p.y <= y_max;
    }
    // The box around this box mapped through `m`.
    Box mapped(const Affine& m) const;
    bool operator==(const Box&) const = default;
};

// The inverse of `m`, or nothing when it collapses the plane (zero scale).
std::optional<Affine> inverse(const Affine& m);

// The polyline through a contour, curves split into straight pieces no further than `tolerance`
// from the curve.
std::vector<Point> flatten(const Contour& contour, double tolerance);

}  // namespace player
