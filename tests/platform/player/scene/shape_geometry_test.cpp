// Shape records to fill contours, strokes and bounds; and hit tests on the result.
#include "platform/player/scene/shape_geometry.h"

#include <gtest/gtest.h>

#include "platform/player/scene/hit_test.h"
#include "tests/platform/player/support/shape_records.h"

namespace player {
namespace {

using testing::Records;

const swf::Rgba kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255};

Point px(double x, double y) {
    return {x * 20, y * 20};
}

swf::Shape shape_with(std::vector<swf::FillStyle> fills, std::vector<swf::LineStyle> lines,
                      const Records& records) {
    return swf::Shape{std::move(fills), std::move(lines), records.done()};
}

TEST(ShapeGeometry, EdgesOfOneFillJoinIntoOneClosedContourWhateverTheirOrder) {
    // The square's sides arrive out of order, two of them with the fill on the other side.
    Records r;
    r.move(0, 0, 0, 1)
        .line(10, 0)
        .move(10, 10, 1, 0)
        .line(10, 0)
        .move(0, 10, 1, 0)
        .line(10, 10)
        .move(0, 10, 0, 1)
        .line(0, 0);
    const ShapeGeometry g = build_geometry(shape_with({swf::FillStyle::solid(kRed)}, {}, r));
    ASSERT_EQ(g.groups.size(), 1u);
    ASSERT_EQ(g.groups[0].fills.size(), 1u);
    const auto& contours = g.groups[0].fills[0].contours;
    ASSERT_EQ(contours.size(), 1u);
    EXPECT_EQ(contours[0].size(), 4u);
    EXPECT_TRUE(is_closed(contours[0]));
    for (std::size_t i = 1; i < contours[0].size(); ++i)
        EXPECT_EQ(contours[0][i - 1].to, contours[0][i].from);
    EXPECT_EQ(g.fill_bounds, (Box{0, 0, 200, 200, true}));
}

TEST(ShapeGeometry, SharedEdgeBoundsBothNeighbouringFills) {
    // Two squares side by side; the middle edge has red on one side and blue on the other.
    // Clockwise on screen puts fill1 inside: the shared edge runs down, red (fill1) on its left
    // side of the screen, blue (fill0) on its right.
    Records proper;
    proper.move(0, 0, 0, 1)
        .line(10, 0)
        .styles(2, 1, 0)
        .line(10, 10)
        .styles(0, 1, 0)
        .line(0, 10)
        .line(0, 0)
        .move(10, 0, 0, 2)
        .line(20, 0)
        .line(20, 10)
        .line(10, 10);
    const ShapeGeometry g = build_geometry(
        shape_with({swf::FillStyle::solid(kRed), swf::FillStyle::solid(kBlue)}, {}, proper));
    ASSERT_EQ(g.groups[0].fills.size(), 2u);
    for (const FillPath& fill : g.groups[0].fills) {
        ASSERT_EQ(fill.contours.size(), 1u) << "fill " << int(fill.style.color.b);
        EXPECT_TRUE(is_closed(fill.contours[0]));
        EXPECT_EQ(fill.contours[0].size(), 4u);
    }
    EXPECT_EQ(g.groups[0].fills[0].bounds, (Box{0, 0, 200, 200, true}));
    EXPECT_EQ(g.groups[0].fills[1].bounds, (Box{200, 0, 400, 200, true}));
}

TEST(ShapeGeometry, NewStylesStartAGroupAndResetTheSelectedStyles) {
    swf::NewStyles second{{swf::FillStyle::solid(kBlue)}, {testing::line_style(2, kRed)}};
    Records r;
    r.rect(0, 0, 10, 10, 0, 1, 0)
        .new_styles(second)
        .line(5, 5)  // no style selected after the new styles: draws nothing
        .rect(20, 0, 30, 10, 0, 1, 1);
    const ShapeGeometry g = build_geometry(shape_with({swf::FillStyle::solid(kRed)}, {}, r));
    ASSERT_EQ(g.groups.size(), 2u);
    ASSERT_EQ(g.groups[0].fills.size(), 1u);
    EXPECT_EQ(g.groups[0].fills[0].style.color, kRed);
    ASSERT_EQ(g.groups[1].fills.size(), 1u);
    EXPECT_EQ(g.groups[1].fills[0].style.color, kBlue);
    EXPECT_EQ(g.groups[1].fills[0].bounds, (Box{400, 0, 600, 200, true}));
    ASSERT_EQ(g.groups[1].lines.size(), 1u);
    EXPECT_EQ(g.groups[1].lines[0].strokes.size(), 1u);
    EXPECT_EQ(g.groups[1].lines[0].strokes[0].size(), 4u);
    // Line widths widen the bounds by half the width (1 px = 20 twips).
    EXPECT_EQ(g.bounds, (Box{0, -20, 620, 220, true}));
}

TEST(ShapeGeometry, StyleIndicesBeyondTheArraysDrawNothing) {
    Records r;
    r.rect(0, 0, 10, 10, 7, 3, 9);
    const ShapeGeometry g = build_geometry(shape_with({swf::FillStyle::solid(kRed)}, {}, r));
    ASSERT_EQ(g.groups.size(), 1u);
    EXPECT_TRUE(g.groups[0].fills.empty());
    EXPECT_TRUE(g.groups[0].lines.empty());
    EXPECT_TRUE(g.bounds.empty());
}

TEST(ShapeGeometry, StrokesBreakAtMovesAndFollowConnectedEdges) {
    Records r;
    r.move(0, 0, 0, 0, 1)
        .line(10, 0)
        .line(10, 10)  // one stroke of two edges
        .move(20, 0)
        .line(30, 0);  // a second stroke
    const ShapeGeometry g = build_geometry(shape_with({}, {testing::line_style(1, kRed)}, r));
    ASSERT_EQ(g.groups[0].lines.size(), 1u);
    const auto& strokes = g.groups[0].lines[0].strokes;
    ASSERT_EQ(strokes.size(), 2u);
    EXPECT_EQ(strokes[0].size(), 2u);
    EXPECT_EQ(strokes[1].size(), 1u);
}

TEST(ShapeGeometry, CurveBoundsFollowTheBulgeNotTheControlPoint) {
    Records r;
    r.move(0, 0, 0, 1).curve(10, 20, 20, 0).line(0, 0);
    const ShapeGeometry g = build_geometry(shape_with({swf::FillStyle::solid(kRed)}, {}, r));
    // A quadratic reaches half-way to its control point.
    EXPECT_EQ(g.fill_bounds, (Box{0, 0, 400, 200, true}));
}

// ---- hit testing ----

// A 30×30 px square ring with a 10×10 hole, drawn as an outer contour with the fill on its right
// and an inner contour with the fill on its left (the hole's edges run the other way).
Records ring() {
    Records r;
    r.rect(0, 0, 30, 30, 0, 1, 0);
    r.move(10, 10, 1, 0).line(20, 10).line(20, 20).line(10, 20).line(10, 10);
    return r;
}

TEST(HitTest, RingHoleIsOutsideUnderBothFillRules) {
    for (FillRule rule : {FillRule::EvenOdd, FillRule::NonZero}) {
        const ShapeGeometry g =
            build_geometry(shape_with({swf::FillStyle::solid(kRed)}, {}, ring()), rule);
        struct Case {
            Point p;
            bool inside;
        } cases[] = {
            {px(15, 15), false},  // the hole
            {px(5, 15), true},    // the ring's left band
            {px(25, 25), true},   // its lower right corner
            {px(35, 15), false},  // beyond the ring
            {px(15, -1), false},  // above it
        };
        for (const Case& c : cases) {
            EXPECT_EQ(contains(g, c.p), c.inside)
                << "rule " << int(rule) << " at " << c.p.x / 20 << "," << c.p.y / 20;
        }
    }
}

TEST(HitTest, OverlappingContoursOfOneFillFollowTheFillRule) {
    // Two overlapping squares, both with the fill on the same side.
    Records r;
    r.rect(0, 0, 20, 20, 0, 1, 0).rect(10, 10, 30, 30, 0, 1, 0);
    const swf::Shape shape = shape_with({swf::FillStyle::solid(kRed)}, {}, r);
    const ShapeGeometry even_odd = build_geometry(shape, FillRule::EvenOdd);
    const ShapeGeometry non_zero = build_geometry(shape, FillRule::NonZero);
    EXPECT_FALSE(contains(even_odd, px(15, 15)));
    EXPECT_TRUE(contains(non_zero, px(15, 15)));
    EXPECT_TRUE(contains(even_odd, px(5, 5)));
    EXPECT_TRUE(contains(even_odd, px(25, 25)));
}

TEST(HitTest, StrokesCountWithinHalfTheirWidth) {
    Records r;
    r.move(0, 10, 0, 0, 1).line(40, 10);
    const ShapeGeometry g = build_geometry(shape_with({}, {testing::line_style(4, kRed)}, r));
    struct Case {
        Point p;
        bool inside;
    } cases[] = {{px(20, 10), true},
                 {px(20, 11.9), true},
                 {px(20, 12.5), false},
                 {px(41.5, 10), true},
                 {px(43, 10), false}};
    for (const Case& c : cases)
        EXPECT_EQ(contains(g, c.p), c.inside) << c.p.x / 20 << "," << c.p.y / 20;
}

TEST(HitTest, CurvedEdgesAreFollowedNotTheirChords) {
    // A half-disc-like region bounded by a curve bulging up to y = -10 and a straight base.
    Records r;
    r.move(0, 0, 0, 1).curve(10, -20, 20, 0).line(0, 0);
    const ShapeGeometry g = build_geometry(shape_with({swf::FillStyle::solid(kRed)}, {}, r));
    EXPECT_TRUE(contains(g, px(10, -9)));    // under the bulge, far above the chord
    EXPECT_FALSE(contains(g, px(10, -11)));  // above it
    EXPECT_FALSE(contains(g, px(1, -5)));    // outside near the curve's foot
}

TEST(Outline, InverseUndoesAnAffine) {
    const Affine m{2, 0.5, -0.25, 3, 100, -40};
    const auto inv = inverse(m);
    ASSERT_TRUE(inv.has_value());
    for (auto [x, y] : {std::array{0.0, 0.0}, std::array{13.0, -7.0}, std::array{-500.0, 250.0}}) {
        auto [mx, my] = m.apply(x, y);
        auto [bx, by] = inv->apply(mx, my);
        EXPECT_NEAR(bx, x, 1e-9);
        EXPECT_NEAR(by, y, 1e-9);
    }
    EXPECT_FALSE(inverse(Affine{0, 0, 0, 0, 5, 5}).has_value());
}

}  // namespace
}  // namespace player
