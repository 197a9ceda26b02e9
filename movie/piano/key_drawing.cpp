// Key drawings from the corner model. Every face is its own closed outline filled on its right
// (fill style 1, the faces listed clockwise on the screen), so shared edges need no bookkeeping.
#include "movie/piano/key_drawing.h"

#include <algorithm>
#include <cmath>

namespace piano {

namespace {

// The gradient square runs from -16384 to 16384 twips along its x axis.
constexpr double kGradientSquare = 32768.0;

// A gradient matrix whose ratio 0 lies at `from` and ratio 255 at `to` (px).
swf::Matrix gradient_axis(Point from, Point to) {
    double dx = (to.x - from.x) * swf::kTwipsPerPixel / kGradientSquare;
    double dy = (to.y - from.y) * swf::kTwipsPerPixel / kGradientSquare;
    swf::Matrix matrix;
    matrix.scale = swf::Matrix::Scale{swf::Fixed16::from(dx), swf::Fixed16::from(dx)};
    matrix.rotate = swf::Matrix::Rotate{swf::Fixed16::from(dy), swf::Fixed16::from(-dy)};
    matrix.translate_x = swf::twips_from_px((from.x + to.x) / 2);
    matrix.translate_y = swf::twips_from_px((from.y + to.y) / 2);
    return matrix;
}

swf::FillStyle linear_fill(const std::vector<swf::GradientStop>& stops, Point from, Point to) {
    swf::FillStyle fill;
    fill.kind = swf::FillKind::LinearGradient;
    fill.gradient.matrix = gradient_axis(from, to);
    fill.gradient.stops = stops;
    return fill;
}

double signed_area(const std::vector<Point>& polygon) {
    double twice = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point& a = polygon[i];
        const Point& b = polygon[(i + 1) % polygon.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2;
}

// With y downwards a positive area means clockwise on the screen.
void make_clockwise(std::vector<Point>& polygon) {
    if (signed_area(polygon) < 0) std::reverse(polygon.begin() + 1, polygon.end());
}

// The foot of the perpendicular from `p` onto the line through `a` and `b`.
Point project(Point p, Point a, Point b) {
    double vx = b.x - a.x, vy = b.y - a.y;
    double t = ((p.x - a.x) * vx + (p.y - a.y) * vy) / (vx * vx + vy * vy);
    return {a.x + t * vx, a.y + t * vy};
}

// The side face lies towards the middle of the keyboard: on the right of the keys whose side
// corner stands below the right end of the far edge, else on the left.
bool side_on_right(const LookCorners& c) {
    return std::abs(c.side_corner->x - c.far_edge.right) <=
           std::abs(c.side_corner->x - c.far_edge.left);
}

}  // namespace

KeyFaces key_faces(const Key& key, Look look, const KeyStyle& style) {
    const LookCorners& c = key.look(look).corners;
    const Levels& y = style.levels(look);
    KeyFaces faces;
    faces.top = {{c.far_edge.left, y.far_y},
                 {c.far_edge.right, y.far_y},
                 {c.near_edge.right, y.near_y},
                 {c.near_edge.left, y.near_y}};
    faces.front = {{c.near_edge.left, y.near_y},
                   {c.near_edge.right, y.near_y},
                   {c.bottom_edge.right, y.bottom_y},
                   {c.bottom_edge.left, y.bottom_y}};
    if (c.side_corner) {
        bool on_right = side_on_right(c);
        double far_x = on_right ? c.far_edge.right : c.far_edge.left;
        double near_x = on_right ? c.near_edge.right : c.near_edge.left;
        double bottom_x = on_right ? c.bottom_edge.right : c.bottom_edge.left;
        faces.side = {{far_x, y.far_y}, *c.side_corner, {bottom_x, y.bottom_y}, {near_x, y.near_y}};
        make_clockwise(faces.side);
    }
    return faces;
}

base::Result<swf::DefineShape> key_drawing(const Key& key, Look look, const Keyboard& keyboard) {
    const KeyLook& key_look = key.look(look);
    const Levels& y = keyboard.style.levels(look);
    KeyFaces faces = key_faces(key, look, keyboard.style);

    auto palette = [&](const std::string& name) -> base::Result<std::vector<swf::GradientStop>> {
        auto found = keyboard.palettes.find(name);
        if (found == keyboard.palettes.end()) {
            return base::Error{"key " + std::string(1, key.letter) + ": no palette '" + name + "'"};
        }
        return found->second;
    };
    std::vector<swf::GradientStop> top_stops = TRY(palette(key_look.top_palette));
    std::vector<swf::GradientStop> front_stops = TRY(palette(key_look.front_palette));

    swf::DefineShape shape;
    shape.version = 4;
    shape.id = key_look.drawing;
    shape.uses_scaling_strokes = true;

    const LookCorners& c = key_look.corners;
    double top_mid_x = (c.near_edge.left + c.near_edge.right) / 2;
    double front_mid_x = (c.bottom_edge.left + c.bottom_edge.right) / 2;
    // Both gradients run straight up: the top face's from the near edge to the far edge, the
    // front face's from its bottom to its top.
    shape.shape.fills.push_back(
        linear_fill(top_stops, {top_mid_x, y.near_y}, {top_mid_x, y.far_y}));
    shape.shape.fills.push_back(
        linear_fill(front_stops, {front_mid_x, y.bottom_y}, {front_mid_x, y.near_y}));
    std::vector<std::vector<Point>> outlines = {faces.top, faces.front};
    if (!faces.side.empty()) {
        // Across the side face: from its lowest corner to the top face's inner edge.
        Point corner = *c.side_corner;
        bool on_right = side_on_right(c);
        Point near_end{on_right ? c.near_edge.right : c.near_edge.left, y.near_y};
        Point far_end{on_right ? c.far_edge.right : c.far_edge.left, y.far_y};
        shape.shape.fills.push_back(
            linear_fill(top_stops, corner, project(corner, near_end, far_end)));
        outlines.push_back(faces.side);
    }

    swf::LineStyle outline;
    outline.width =
        static_cast<std::uint16_t>(std::lround(keyboard.style.outline_width * swf::kTwipsPerPixel));
    outline.color = keyboard.style.outline_colour;
    outline.start_cap = outline.end_cap = swf::CapStyle::Round;
    outline.join = swf::JoinStyle::Round;
    shape.shape.lines.push_back(outline);

    swf::Rect edges{INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN};
    for (std::size_t face = 0; face < outlines.size(); ++face) {
        const std::vector<Point>& polygon = outlines[face];
        swf::StyleChange start;
        swf::Twips x = swf::twips_from_px(polygon[0].x), y0 = swf::twips_from_px(polygon[0].y);
        start.move_to = swf::StyleChange::MoveTo{x, y0};
        if (face == 0) {
            start.fill_style0 = 0;
            start.line_style = 1;
        }
        start.fill_style1 = static_cast<std::uint32_t>(face + 1);
        shape.shape.records.push_back(start);
        swf::Twips cx = x, cy = y0;
        for (std::size_t i = 1; i <= polygon.size(); ++i) {
            const Point& p = polygon[i % polygon.size()];
            swf::Twips nx = swf::twips_from_px(p.x), ny = swf::twips_from_px(p.y);
            edges.x_min = std::min(edges.x_min, nx);
            edges.x_max = std::max(edges.x_max, nx);
            edges.y_min = std::min(edges.y_min, ny);
            edges.y_max = std::max(edges.y_max, ny);
            if (nx != cx || ny != cy)
                shape.shape.records.push_back(swf::StraightEdge{nx - cx, ny - cy});
            cx = nx;
            cy = ny;
        }
    }
    swf::Twips half_line = outline.width / 2;
    shape.edge_bounds = edges;
    shape.bounds = {edges.x_min - half_line, edges.x_max + half_line, edges.y_min - half_line,
                    edges.y_max + half_line};
    return shape;
}

}  // namespace piano
