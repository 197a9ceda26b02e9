// Interpolation of morph shapes.
#include "platform/player/scene/morph.h"

#include <algorithm>
#include <cmath>
#include <variant>

namespace player {
namespace {

double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

std::uint8_t lerp8(std::uint8_t a, std::uint8_t b, double t) {
    // Rounds to the nearest integer; with t in 0..1 the result stays within 0..255.
    return static_cast<std::uint8_t>(std::lround(lerp(a, b, t)));
}

swf::Rgba lerp_color(const swf::Rgba& a, const swf::Rgba& b, double t) {
    return {lerp8(a.r, b.r, t), lerp8(a.g, b.g, t), lerp8(a.b, b.b, t), lerp8(a.a, b.a, t)};
}

// Each coefficient is interpolated on its own, not as an angle: halfway from identity to a 90°
// rotation gives a=d=0.5, b=0.5, c=−0.5, a rotation scaled by about 0.71. The rotate part is set
// only when a skew term is nonzero.
swf::Matrix lerp_matrix(const swf::Matrix& a, const swf::Matrix& b, double t) {
    swf::Matrix m;
    m.scale = swf::Matrix::Scale{swf::Fixed16::from(lerp(a.a(), b.a(), t)),
                                 swf::Fixed16::from(lerp(a.d(), b.d(), t))};
    const double skew0 = lerp(a.b(), b.b(), t), skew1 = lerp(a.c(), b.c(), t);
    if (skew0 != 0 || skew1 != 0) {
        m.rotate = swf::Matrix::Rotate{swf::Fixed16::from(skew0), swf::Fixed16::from(skew1)};
    }
    m.translate_x = static_cast<swf::Twips>(std::lround(lerp(a.translate_x, b.translate_x, t)));
    m.translate_y = static_cast<swf::Twips>(std::lround(lerp(a.translate_y, b.translate_y, t)));
    return m;
}

// Kind and bitmap id come from the morph style unchanged; each gradient stop is interpolated from
// its own start and end ratio and colour.
swf::FillStyle fill_at(const swf::MorphFillStyle& f, double t) {
    swf::FillStyle out;
    out.kind = f.kind;
    out.color = lerp_color(f.start_color, f.end_color, t);
    out.gradient.matrix = lerp_matrix(f.start_gradient_matrix, f.end_gradient_matrix, t);
    for (const auto& stop : f.stops) {
        out.gradient.stops.push_back({lerp8(stop.start_ratio, stop.end_ratio, t),
                                      lerp_color(stop.start_color, stop.end_color, t)});
    }
    out.bitmap_id = f.bitmap_id;
    out.bitmap_matrix = lerp_matrix(f.start_bitmap_matrix, f.end_bitmap_matrix, t);
    return out;
}

// Only width and colour are interpolated; every other line style field keeps its default.
swf::LineStyle line_at(const swf::MorphLineStyle& l, double t) {
    swf::LineStyle out;
    out.width = static_cast<std::uint16_t>(std::lround(lerp(l.start_width, l.end_width, t)));
    out.color = lerp_color(l.start_color, l.end_color, t);
    return out;
}

struct Pos {
    double x = 0, y = 0;
};

// An edge as absolute control and anchor points.
struct AbsEdge {
    Pos control, anchor;
    bool curved = false;
};

// Turns a record's deltas into absolute points and advances pen. A straight edge gets its midpoint
// as control, the quadratic that traces the same line, so it can pair with a curve. Any other
// record becomes a zero-length edge at the pen.
AbsEdge absolute(const swf::ShapeRecord& record, Pos& pen) {
    AbsEdge out;
    if (auto* s = std::get_if<swf::StraightEdge>(&record)) {
        out.anchor = {pen.x + s->dx, pen.y + s->dy};
        out.control = {(pen.x + out.anchor.x) / 2, (pen.y + out.anchor.y) / 2};
    } else if (auto* c = std::get_if<swf::CurvedEdge>(&record)) {
        out.control = {pen.x + c->control_dx, pen.y + c->control_dy};
        out.anchor = {out.control.x + c->anchor_dx, out.control.y + c->anchor_dy};
        out.curved = true;
    } else {
        out.anchor = out.control = pen;
    }
    pen = out.anchor;
    return out;
}

swf::Twips round_twips(double v) {
    return static_cast<swf::Twips>(std::lround(v));
}

}  // namespace

swf::Shape morph_shape_at(const swf::DefineMorphShape& morph, double t) {
    t = std::clamp(t, 0.0, 1.0);
    swf::Shape out;
    for (const auto& f : morph.fills) out.fills.push_back(fill_at(f, t));
    for (const auto& l : morph.lines) out.lines.push_back(line_at(l, t));

    Pos start_pen, end_pen;
    // The interpolated pen, rounded to twips, so that edges written as deltas close exactly.
    swf::Twips out_x = 0, out_y = 0;
    // Index into the end edges, advanced in step with the start records.
    std::size_t j = 0;
    const auto& end = morph.end_edges;
    auto is_change = [](const swf::ShapeRecord& r) {
        return std::holds_alternative<swf::StyleChange>(r);
    };
    auto apply_end_move = [&](const swf::StyleChange& change) {
        if (change.move_to) end_pen = {double(change.move_to->x), double(change.move_to->y)};
        return change.move_to.has_value();
    };

    for (const swf::ShapeRecord& record : morph.start_edges) {
        if (auto* change = std::get_if<swf::StyleChange>(&record)) {
            swf::StyleChange copy = *change;
            copy.new_styles.reset();  // morph shapes have one style group
            bool moved = change->move_to.has_value();
            if (moved) start_pen = {double(change->move_to->x), double(change->move_to->y)};
            // A start style change pairs with the next end record only if that is also a style
            // change; otherwise the end side does not advance.
            if (j < end.size() && is_change(end[j])) {
                moved = apply_end_move(std::get<swf::StyleChange>(end[j])) || moved;
                ++j;
            }
            if (moved) {
                // A move on either side sets the output pen to the rounded interpolation: start
                // (0,0), end (100,50) at t=0.25 gives (25, 13), as lround rounds 12.5 away from
                // zero.
                out_x = round_twips(lerp(start_pen.x, end_pen.x, t));
                out_y = round_twips(lerp(start_pen.y, end_pen.y, t));
                copy.move_to = swf::StyleChange::MoveTo{out_x, out_y};
            }
            out.records.push_back(copy);
            continue;
        }
        // End-only moves ahead of this edge: follow them, and move the output pen too.
        bool end_moved = false;
        // Consuming unmatched end style changes here lets the next end edge pair with this start
        // edge.
        while (j < end.size() && is_change(end[j])) {
            end_moved = apply_end_move(std::get<swf::StyleChange>(end[j])) || end_moved;
            ++j;
        }
        if (end_moved) {
            out_x = round_twips(lerp(start_pen.x, end_pen.x, t));
            out_y = round_twips(lerp(start_pen.y, end_pen.y, t));
            swf::StyleChange move;
            move.move_to = swf::StyleChange::MoveTo{out_x, out_y};
            out.records.push_back(move);
        }
        const AbsEdge a = absolute(record, start_pen);
        const AbsEdge b =
            j < end.size() ? absolute(end[j++], end_pen) : AbsEdge{a.control, a.anchor, a.curved};
        const swf::Twips to_x = round_twips(lerp(a.anchor.x, b.anchor.x, t));
        const swf::Twips to_y = round_twips(lerp(a.anchor.y, b.anchor.y, t));
        // The output is straight only when both sides are; otherwise the straight side's midpoint
        // control makes a curve.
        if (!a.curved && !b.curved) {
            // Deltas are taken from the rounded pen and each anchor is rounded from absolute
            // positions, so rounding error does not add up along a contour.
            out.records.push_back(swf::StraightEdge{to_x - out_x, to_y - out_y});
        } else {
            const swf::Twips c_x = round_twips(lerp(a.control.x, b.control.x, t));
            const swf::Twips c_y = round_twips(lerp(a.control.y, b.control.y, t));
            out.records.push_back(
                swf::CurvedEdge{c_x - out_x, c_y - out_y, to_x - c_x, to_y - c_y});
        }
        out_x = to_x;
        out_y = to_y;
    }
    return out;
}

}  // namespace player
