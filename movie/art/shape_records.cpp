// Contours to shape records.
#include "movie/art/shape_records.h"

#include <algorithm>
#include <cmath>

namespace art {

// The first point sets a zero-size rectangle; each later point only widens it.
void BoundsBuilder::add(swf::Twips x, swf::Twips y) {
    if (empty) {
        rect = swf::Rect{x, x, y, y};
        empty = false;
        return;
    }
    rect.x_min = std::min(rect.x_min, x);
    rect.x_max = std::max(rect.x_max, x);
    rect.y_min = std::min(rect.y_min, y);
    rect.y_max = std::max(rect.y_max, y);
}

// Merges the other box, widened by `grow` on every side; an empty box adds nothing.
void BoundsBuilder::add(const BoundsBuilder& other, swf::Twips grow) {
    if (other.empty) return;
    add(other.rect.x_min - grow, other.rect.y_min - grow);
    add(other.rect.x_max + grow, other.rect.y_max + grow);
}

// Uses the shoelace formula over all contours, each closed back to its start. A curve is taken as
// two chords through its t = 0.5 point. For example, the square (0,0)→(1,0)→(1,1)→(0,1) gives 2/2
// = +1.
double signed_area(const std::vector<Contour>& contours) {
    double sum = 0;
    for (const Contour& contour : contours) {
        Point from = contour.start;
        auto edge = [&sum](Point a, Point b) { sum += a.x * b.y - b.x * a.y; };
        for (const Segment& segment : contour.segments) {
            if (segment.curved) {
                Point mid{0.25 * from.x + 0.5 * segment.control.x + 0.25 * segment.to.x,
                          0.25 * from.y + 0.5 * segment.control.y + 0.25 * segment.to.y};
                edge(from, mid);
                edge(mid, segment.to);
            } else {
                edge(from, segment.to);
            }
            from = segment.to;
        }
        edge(from, contour.start);
    }
    return sum / 2;
}

// Ends are compared in twips, so an end that rounds onto the start does not get a zero-length
// closing edge.
void close_for_fill(std::vector<Contour>& contours) {
    for (Contour& contour : contours) {
        Point end = contour.segments.empty() ? contour.start : contour.segments.back().to;
        if (swf::twips_from_px(end.x) != swf::twips_from_px(contour.start.x) ||
            swf::twips_from_px(end.y) != swf::twips_from_px(contour.start.y)) {
            contour.segments.push_back(Segment{false, {}, contour.start});
        }
        contour.closed = true;
    }
}

namespace {

// Extremes of a quadratic along one axis, for exact bounds.
void add_quadratic_extreme(double p0, double p1, double p2, double& lo, double& hi) {
    // The derivative is zero at t = (p0−p1)/(p0−2p1+p2), and only interior t can widen the box.
    // For example, p0 = 0, p1 = 10, p2 = 0 gives t = 0.5 and a value of 5.
    double denominator = p0 - 2 * p1 + p2;
    if (denominator == 0) return;
    double t = (p0 - p1) / denominator;
    if (t <= 0 || t >= 1) return;
    double value = (1 - t) * (1 - t) * p0 + 2 * (1 - t) * t * p1 + t * t * p2;
    lo = std::min(lo, value);
    hi = std::max(hi, value);
}

}  // namespace

// Emits one StyleChange with a move_to per contour; only the first record sets styles. Edges are
// deltas from the previous position in twips, so rounding does not accumulate. Bounds cover end
// points and curve extremes, without line widths.
BoundsBuilder append_path_records(const std::vector<Contour>& contours, PathStyles styles,
                                  std::optional<swf::NewStyles> new_styles, bool keep_empty_edges,
                                  std::vector<swf::ShapeRecord>& records) {
    BoundsBuilder bounds;
    // The fill goes on the side where the inside lies, so that players that follow the
    // left/right fill rule and players that fill each style's outline alike draw it.
    bool inside_right = signed_area(contours) >= 0;
    bool first = true;
    for (const Contour& contour : contours) {
        swf::Twips x = swf::twips_from_px(contour.start.x);
        swf::Twips y = swf::twips_from_px(contour.start.y);
        swf::StyleChange change;
        change.move_to = swf::StyleChange::MoveTo{x, y};
        if (first) {
            // With the inside on the right, the fill goes in fill_style1 and fill_style0 stays 0;
            // otherwise the two are swapped.
            change.fill_style0 = inside_right ? 0u : styles.fill;
            change.fill_style1 = inside_right ? styles.fill : 0u;
            change.line_style = styles.line;
            change.new_styles = std::move(new_styles);
            new_styles.reset();
            first = false;
        }
        records.push_back(std::move(change));
        bounds.add(x, y);
        // Filled contours and Z-closed contours get a closing edge when their end does not round
        // onto the start.
        bool need_close = styles.fill != 0 || contour.closed;
        // A copy is made so that the closing edge leaves the caller's contours unchanged.
        std::vector<Segment> segments = contour.segments;
        if (need_close) {
            Point end = segments.empty() ? contour.start : segments.back().to;
            if (swf::twips_from_px(end.x) != x || swf::twips_from_px(end.y) != y) {
                segments.push_back(Segment{false, {}, contour.start});
            }
        }
        for (const Segment& segment : segments) {
            swf::Twips tx = swf::twips_from_px(segment.to.x);
            swf::Twips ty = swf::twips_from_px(segment.to.y);
            if (segment.curved) {
                swf::Twips cx = swf::twips_from_px(segment.control.x);
                swf::Twips cy = swf::twips_from_px(segment.control.y);
                // A curve whose control coincides with one of its ends in twips draws a straight
                // line.
                bool degenerate = (cx == x && cy == y) || (cx == tx && cy == ty);
                if (degenerate && !keep_empty_edges) {
                    if (tx == x && ty == y) continue;
                    records.push_back(swf::StraightEdge{tx - x, ty - y});
                } else {
                    // The control point is stored relative to the start, and the anchor relative
                    // to the control point.
                    records.push_back(swf::CurvedEdge{cx - x, cy - y, tx - cx, ty - cy});
                    double lo_x = std::min(x, tx), hi_x = std::max(x, tx);
                    double lo_y = std::min(y, ty), hi_y = std::max(y, ty);
                    add_quadratic_extreme(x, cx, tx, lo_x, hi_x);
                    add_quadratic_extreme(y, cy, ty, lo_y, hi_y);
                    bounds.add(static_cast<swf::Twips>(std::lround(lo_x)),
                               static_cast<swf::Twips>(std::lround(lo_y)));
                    bounds.add(static_cast<swf::Twips>(std::lround(hi_x)),
                               static_cast<swf::Twips>(std::lround(hi_y)));
                }
            } else {
                // Zero-length edges are dropped unless keep_empty_edges is set, in which case each
                // segment yields one record.
                if (tx == x && ty == y && !keep_empty_edges) continue;
                records.push_back(swf::StraightEdge{tx - x, ty - y});
            }
            bounds.add(tx, ty);
            x = tx;
            y = ty;
        }
    }
    return bounds;
}

}  // namespace art
