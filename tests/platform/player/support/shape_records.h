// Test helper: shape records written with absolute coordinates in pixels, turned into the
// relative twips the format stores.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/swf/shape.h"

namespace player::testing {

// Builds shape records from absolute px coordinates, keeping the pen in twips so each edge can be
// stored as a delta from the last end point; the pen starts at the origin, so an edge before any
// move is measured from (0, 0).
class Records {
  public:
    // Move the pen to (x, y) px, optionally selecting styles (0 clears, -1 keeps).
    Records& move(double x, double y, int fill0 = -1, int fill1 = -1, int line = -1) {
        swf::StyleChange change;
        // Unlike the edges, the move target is stored absolute, not as a delta.
        change.move_to = swf::StyleChange::MoveTo{twips(x), twips(y)};
        set_styles(change, fill0, fill1, line);
        pen_x_ = twips(x);
        pen_y_ = twips(y);
        records_.push_back(change);
        return *this;
    }
    Records& styles(int fill0, int fill1, int line) {
        swf::StyleChange change;
        set_styles(change, fill0, fill1, line);
        records_.push_back(change);
        return *this;
    }
    Records& new_styles(swf::NewStyles styles) {
        swf::StyleChange change;
        change.new_styles = std::move(styles);
        records_.push_back(change);
        return *this;
    }
    Records& line(double x, double y) {
        // For example, with the pen at (200, 0) twips, line(10, 10) stores the delta (0, 200).
        records_.push_back(swf::StraightEdge{twips(x) - pen_x_, twips(y) - pen_y_});
        pen_x_ = twips(x);
        pen_y_ = twips(y);
        return *this;
    }
    Records& curve(double cx, double cy, double x, double y) {
        // The control point is stored relative to the pen and the anchor relative to the control:
        // from (0, 0), curve(10, 20, 20, 0) stores (200, 400) and then (200, -400).
        records_.push_back(swf::CurvedEdge{twips(cx) - pen_x_, twips(cy) - pen_y_,
                                           twips(x) - twips(cx), twips(y) - twips(cy)});
        pen_x_ = twips(x);
        pen_y_ = twips(y);
        return *this;
    }
    // A closed rectangle from the pen's new position (x0, y0), clockwise on screen.
    Records& rect(double x0, double y0, double x1, double y1, int fill0 = -1, int fill1 = -1,
                  int line = -1) {
        // Four edges run along the top, down the right, back along the bottom and up the left,
        // ending where the move put the pen.
        return move(x0, y0, fill0, fill1, line).line(x1, y0).line(x1, y1).line(x0, y1).line(x0, y0);
    }
    // Returns a copy, so the builder can still be extended and read again afterwards.
    std::vector<swf::ShapeRecord> done() const { return records_; }

    static swf::Twips twips(double px) { return swf::twips_from_px(px); }

  private:
    static void set_styles(swf::StyleChange& change, int fill0, int fill1, int line) {
        // A negative index leaves the optional unset, so the record leaves that style alone; 0 is
        // stored and clears it.
        if (fill0 >= 0) change.fill_style0 = std::uint32_t(fill0);
        if (fill1 >= 0) change.fill_style1 = std::uint32_t(fill1);
        if (line >= 0) change.line_style = std::uint32_t(line);
    }
    std::vector<swf::ShapeRecord> records_;
    swf::Twips pen_x_ = 0, pen_y_ = 0;
};

inline swf::LineStyle line_style(double width_px, swf::Rgba color) {
    swf::LineStyle style;
    // The width is stored in twips, so 2 px gives 40.
    style.width = static_cast<std::uint16_t>(swf::twips_from_px(width_px));
    style.color = color;
    return style;
}

}  // namespace player::testing
