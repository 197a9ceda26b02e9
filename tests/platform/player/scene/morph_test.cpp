// Morph shapes at a ratio: edges, styles and their pairing.
#include "platform/player/scene/morph.h"

#include <gtest/gtest.h>

#include "platform/player/scene/shape_geometry.h"
#include "tests/platform/player/support/shape_records.h"

namespace player {
namespace {

using testing::Records;

// A growing bar like a progress mask: 1 px wide at the start, 101 px wide at the end.
swf::DefineMorphShape growing_bar() {
    swf::DefineMorphShape m;
    m.id = 11;
    swf::MorphFillStyle fill;
    fill.start_color = {255, 0, 0, 255};
    // Half way each channel lands on the midpoint rounded to nearest: red 255 to 0 gives 127.5, so
    // 128, and alpha 255 to 55 gives 155.
    fill.end_color = {0, 0, 255, 55};
    m.fills = {fill};
    // The line grows from 0 to 40 twips wide, so half way it is 20, while its alpha goes from 0 to
    // 200.
    m.lines = {swf::MorphLineStyle{0, 40, {0, 0, 0, 0}, {0, 0, 0, 200}}};
    m.start_edges = Records().rect(0, 0, 1, 20, 0, 1, 1).done();
    m.end_edges = Records().rect(0, 0, 101, 20).done();
    for (auto& record : m.end_edges) {  // end edges carry moves only
        if (auto* change = std::get_if<swf::StyleChange>(&record)) {
            change->fill_style0.reset();
            change->fill_style1.reset();
            change->line_style.reset();
        }
    }
    return m;
}

TEST(Morph, EdgesStylesAndWidthsFollowTheRatio) {
    const swf::DefineMorphShape m = growing_bar();
    struct Case {
        double t;
        double right_px;
        swf::Rgba fill;
        std::uint16_t line_width;
    } cases[] = {
        {0.0, 1, {255, 0, 0, 255}, 0},
        {0.5, 51, {128, 0, 128, 155}, 20},  // halves round to the nearest
        {1.0, 101, {0, 0, 255, 55}, 40},
    };
    for (const Case& c : cases) {
        const ShapeGeometry g = build_geometry(morph_shape_at(m, c.t));
        ASSERT_EQ(g.groups[0].fills.size(), 1u) << c.t;
        // The width grows linearly from 1 to 101 px: at t = 0.5 the right side is 1 + 0.5 × 100 =
        // 51 px, 1020 twips, while the height stays 400 twips.
        EXPECT_EQ(g.groups[0].fills[0].bounds, (Box{0, 0, c.right_px * 20, 400, true})) << c.t;
        EXPECT_EQ(g.groups[0].fills[0].style.color, c.fill) << c.t;
        EXPECT_TRUE(is_closed(g.groups[0].fills[0].contours.at(0))) << c.t;
        ASSERT_EQ(g.groups[0].lines.size(), 1u);
        EXPECT_EQ(g.groups[0].lines[0].style.width, c.line_width) << c.t;
    }
}

TEST(Morph, RatioMapsTheFullRangeOntoTheTween) {
    EXPECT_DOUBLE_EQ(morph_progress(0), 0.0);
    EXPECT_DOUBLE_EQ(morph_progress(65535), 1.0);
    // 32768 / 65535 is a hair above one half, so x_max is about 20 + 2000 × 0.500008 ≈ 1020.02
    // twips, well inside the 0.5 tolerance.
    const ShapeGeometry g = build_geometry(morph_shape_at(growing_bar(), morph_progress(32768)));
    EXPECT_NEAR(g.groups[0].fills[0].bounds.x_max, 20 + 2000 * 32768 / 65535.0, 0.5);
}

TEST(Morph, StraightEdgePairedWithACurveBendsHalfWay) {
    swf::DefineMorphShape m;
    m.fills = {swf::MorphFillStyle{}};
    // The start contour is a flat two-edge sliver with fill 1 selected: out along y = 0 to (20, 0)
    // px and straight back.
    m.start_edges = Records().move(0, 0, 0, 1).line(20, 0).line(0, 0).done();
    // The end shape bulges its first edge down through a control point at (10, 20).
    m.end_edges = Records().move(0, 0).curve(10, 20, 20, 0).line(0, 0).done();
    std::get<swf::StyleChange>(m.end_edges[0]).fill_style1.reset();
    const ShapeGeometry g = build_geometry(morph_shape_at(m, 0.5));
    const Contour& c = g.groups[0].fills[0].contours.at(0);
    ASSERT_EQ(c.size(), 2u);
    // The start edge counts as a curve through its midpoint (10, 0): half way is (10, 10).
    const Edge& bent = c[0].curved ? c[0] : c[1];
    ASSERT_TRUE(bent.curved);
    // In twips the start's implied control (200, 0) and the end's control (200, 400) average to
    // (200, 200).
    EXPECT_EQ(bent.control, (Point{200, 200}));
}

TEST(Morph, MissingEndEdgesKeepTheStartShapeAndNeverReadPastTheList) {
    swf::DefineMorphShape m = growing_bar();
    // Keeping the first two records leaves the end shape one edge against the start's four, yet at
    // t = 1 the contour must still have all four.
    m.end_edges.resize(2);  // a move and one edge only
    const ShapeGeometry g = build_geometry(morph_shape_at(m, 1.0));
    ASSERT_EQ(g.groups[0].fills.size(), 1u);
    EXPECT_EQ(g.groups[0].fills[0].contours.at(0).size(), 4u);
}

TEST(Morph, GradientStopsAndMatricesInterpolate) {
    swf::DefineMorphShape m;
    swf::MorphFillStyle fill;
    fill.kind = swf::FillKind::LinearGradient;
    fill.start_gradient_matrix = swf::Matrix::scaled(0.1, 0.1, 0, 0);
    fill.end_gradient_matrix = swf::Matrix::scaled(0.3, 0.1, 400, 0);
    fill.stops = {{0, 100, {0, 0, 0, 255}, {200, 100, 0, 255}}};
    m.fills = {fill};
    // With no edges at all the morph still yields its fill style, checked on the swf::Shape before
    // any geometry is built.
    const swf::Shape s = morph_shape_at(m, 0.5);
    ASSERT_EQ(s.fills.size(), 1u);
    // Everything interpolates half way: scale 0.1 to 0.3 gives 0.2, translation 0 to 400 gives
    // 200, stop ratio 0 to 100 gives 50 and colour (0, 0, 0) to (200, 100, 0) gives (100, 50, 0).
    EXPECT_NEAR(s.fills[0].gradient.matrix.a(), 0.2, 1e-4);
    EXPECT_EQ(s.fills[0].gradient.matrix.translate_x, 200);
    ASSERT_EQ(s.fills[0].gradient.stops.size(), 1u);
    EXPECT_EQ(s.fills[0].gradient.stops[0].ratio, 50);
    EXPECT_EQ(s.fills[0].gradient.stops[0].color, (swf::Rgba{100, 50, 0, 255}));
}

}  // namespace
}  // namespace player
