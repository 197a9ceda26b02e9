// SVG-like path data ("M 0 0 L 10 0 Q 15 5 10 10 C ... Z") parsed into contours of straight and
// quadratic segments in px. Cubic curves are split into quadratics within a small tolerance.
#pragma once

#include <string_view>
#include <vector>

#include "movie/art/source_text.h"
#include "platform/base/result.h"

namespace art {

struct Point {
    double x = 0, y = 0;
};

struct Segment {
    bool curved = false;  // quadratic Bézier with `control`; else a straight line
    Point control;
    Point to;
};

struct Contour {
    Point start;
    std::vector<Segment> segments;
    bool closed = false;  // ended by Z
};

// Largest distance (px) between a cubic and the quadratics that replace it.
constexpr double kCubicTolerancePx = 0.02;

// Parses path data. `where` is the place of the data's first character; errors name the
// column of the offending command or number. Commands: M m L l H h V v Q q T t C c S s Z z.
base::Result<std::vector<Contour>> parse_path_data(std::string_view data, const Where& where);

// Appends quadratics approximating the cubic p0 c1 c2 p3 to `out`.
void cubic_to_quadratics(Point p0, Point c1, Point c2, Point p3, std::vector<Segment>& out);

}  // namespace art
