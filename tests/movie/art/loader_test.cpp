// The art format on small fixtures: one case per element kind, and errors with their place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "movie/art/bitmap_recipe.h"
#include "movie/art/character_parser.h"
#include "movie/art/path_data.h"
#include "platform/swf/result.h"
#include "shape_walk.h"

namespace {

using art::testing::style_groups;

// Parses with the file name "fixture.art" and records a non-fatal failure that carries the
// parser's message. On failure it returns an empty Tag, so the test keeps running and the later
// get<> calls return null.
swf::Tag parse_ok(const std::string& text, const art::FontLookup& fonts = {}) {
    auto tag = art::parse_character(text, "fixture.art", fonts);
    EXPECT_TRUE(tag.ok()) << (tag.ok() ? "" : tag.error().message);
    return tag.ok() ? tag.value() : swf::Tag{};
}

// Applies a SWF matrix (twips) to a point.
std::pair<double, double> apply(const swf::Matrix& m, double x, double y) {
    // The matrix maps a point as x' = a·x + c·y + translate_x and y' = b·x + d·y + translate_y,
    // which is the column order the gradient and bitmap checks below expect.
    return {m.a() * x + m.c() * y + m.translate_x, m.b() * x + m.d() * y + m.translate_y};
}

TEST(ArtShape, RectangleWithOutlineHasEdgeAndStrokeBounds) {
    swf::Tag tag = parse_ok(
        "character 7 DefineShape4\n"
        "flags scaling-strokes\n"
        "fill ink solid #102030\n"
        "line edge 2 #405060 caps none join bevel\n"
        "path ink edge M 10 20 H 30 V 25.5 H 10 Z\n");
    const auto* shape = tag.get<swf::DefineShape>();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->version, 4);
    EXPECT_EQ(shape->id, 7);
    EXPECT_TRUE(shape->uses_scaling_strokes);
    // Coordinates are px times 20. The path spans x 10..30 and y 20..25.5 px, which gives 200..600
    // and 400..510 twips in the order x_min, x_max, y_min, y_max.
    EXPECT_EQ(shape->edge_bounds, (swf::Rect{200, 600, 400, 510}));
    // The 2 px line is 40 twips wide, so the stroke bounds grow by half of that, 20 twips, on
    // every side: 180..620 and 380..530.
    EXPECT_EQ(shape->bounds, (swf::Rect{180, 620, 380, 530}));
    ASSERT_EQ(shape->shape.fills.size(), 1u);
    EXPECT_EQ(shape->shape.fills[0].color, (swf::Rgba{0x10, 0x20, 0x30, 255}));
    ASSERT_EQ(shape->shape.lines.size(), 1u);
    EXPECT_EQ(shape->shape.lines[0].width, 40);
    EXPECT_EQ(shape->shape.lines[0].start_cap, swf::CapStyle::None);
    EXPECT_EQ(shape->shape.lines[0].join, swf::JoinStyle::Bevel);
    // Move-to plus four edges, the last one closing the rectangle.
    ASSERT_EQ(shape->shape.records.size(), 5u);
    // The closing edge runs from (10, 25.5) back to (10, 20), so dx is 0 and dy is -5.5 px, which
    // is -110 twips.
    EXPECT_EQ(std::get<swf::StraightEdge>(shape->shape.records[4]), (swf::StraightEdge{0, -110}));
}

// Fill indices start at 1 and 0 means no fill, so each expected pair says whether the single fill
// sits in fill_style1 or fill_style0 for that turning direction.
TEST(ArtShape, FillGoesOnTheInsideWhicheverWayThePathTurns) {
    struct Case {
        const char* data;
        std::uint32_t fill0, fill1;
    };
    const Case cases[] = {
        {"M 0 0 H 10 V 10 H 0 Z", 0, 1},  // clockwise on screen: inside on the right
        {"M 0 0 V 10 H 10 V 0 Z", 1, 0},  // counter-clockwise: inside on the left
        // An outer outline with a hole turned the other way keeps the outer's side.
        {"M 0 0 H 10 V 10 H 0 Z M 2 2 V 8 H 8 V 2 Z", 0, 1},
    };
    for (const Case& c : cases) {
        swf::Tag tag = parse_ok(std::string("character 1 DefineShape\nfill a solid #FF0000\n"
                                            "path a - ") +
                                c.data + "\n");
        // The first record of a path is the StyleChange that moves to its start and sets its
        // styles.
        const auto& change =
            std::get<swf::StyleChange>(tag.get<swf::DefineShape>()->shape.records[0]);
        EXPECT_EQ(change.fill_style0, c.fill0) << c.data;
        EXPECT_EQ(change.fill_style1, c.fill1) << c.data;
    }
}

TEST(ArtShape, LayersBecomeStyleGroupsWithTheirOwnStyles) {
    swf::Tag tag = parse_ok(
        "character 3 DefineShape2\n"
        "fill a solid #FF0000\nfill b solid #00FF00\nline l 1 #000000\n"
        "path a - M 0 0 H 5 V 5 H 0 Z\n"
        "path b l M 5 0 H 9 V 5 H 5 Z\n"
        "layer\n"
        "path b - M 1 1 H 2 V 2 H 1 Z\n");
    // The "layer" line closes the first style group. Group 0 keeps both fills and the line, and
    // group 1 lists only fill b, its one user.
    auto groups = style_groups(tag.get<swf::DefineShape>()->shape);
    ASSERT_EQ(groups.size(), 2u);
    ASSERT_EQ(groups[0].fills.size(), 2u);
    EXPECT_EQ(groups[0].lines.size(), 1u);
    ASSERT_EQ(groups[1].fills.size(), 1u);  // only what the group uses
    EXPECT_EQ(groups[1].fills[0].color, (swf::Rgba{0, 255, 0, 255}));
    EXPECT_TRUE(groups[1].lines.empty());
    // The points are in the path's own units, so the small square 1..2 gives x_max 2.0 with no ×20
    // factor.
    EXPECT_DOUBLE_EQ(groups[1].points.x_max, 2.0);
}

TEST(ArtShape, CurvesKeepTheirExtremesInTheBounds) {
    // A quadratic bulging to y = -10 at its middle (control at -20) and a cubic from SVG
    // data, which is stored as quadratics.
    swf::Tag tag = parse_ok(
        "character 1 DefineShape3\nline l 0 #000000\n"
        "path - l M 0 0 Q 10 -20 20 0 C 20 10 0 10 0 0\n");
    const auto* shape = tag.get<swf::DefineShape>();
    // A quadratic at t = 0.5 is 0.25·0 + 0.5·(-20) + 0.25·0 = -10 px, which is -200 twips. The
    // line is 0 wide, so the bounds do not grow.
    EXPECT_EQ(shape->bounds.y_min, -200);
    // The cubic from (20,0) has y(t) = 30·t·(1-t), which peaks at t = 0.5 with 7.5 px, or 150
    // twips. The tolerance of 1 allows for the quadratic approximation.
    EXPECT_NEAR(shape->bounds.y_max, 150, 1);  // the cubic's lowest point: 0.75 * 10 px
    // The only records are the opening StyleChange and curves, because the cubic is turned into
    // quadratics and never into straight edges.
    for (const auto& record : shape->shape.records) {
        EXPECT_FALSE(std::holds_alternative<swf::StraightEdge>(record));
    }
}

TEST(ArtShape, CubicsBecomeQuadraticsThatStayOnTheCurve) {
    art::Point p0{0, 0}, c1{0, 100}, c2{300, 100}, p3{300, 0};
    std::vector<art::Segment> out;
    art::cubic_to_quadratics(p0, c1, c2, p3, out);
    // The converter appends to out. A cubic this wide cannot meet the tolerance with a single
    // quadratic.
    ASSERT_GT(out.size(), 1u);
    // Each quadratic's midpoint lies on the cubic within the tolerance (plus sampling slack).
    art::Point from = p0;
    for (const auto& segment : out) {
        // This is the quadratic Bézier at t = 0.5: 0.25·start + 0.5·control + 0.25·end.
        double qx = 0.25 * from.x + 0.5 * segment.control.x + 0.25 * segment.to.x;
        double qy = 0.25 * from.y + 0.5 * segment.control.y + 0.25 * segment.to.y;
        auto distance = [&](double t) {
            double u = 1 - t;
            double x =
                u * u * u * p0.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * p3.x;
            double y =
                u * u * u * p0.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * p3.y;
            return std::hypot(x - qx, y - qy);
        };
        // Coarse scan, then a fine one around the nearest sample.
        double best_t = 0;
        // There are 1001 samples at steps of 0.001. The comparison is strict, so ties keep the
        // earlier t.
        for (int i = 0; i <= 1000; ++i) {
            if (distance(i / 1000.0) < distance(best_t)) best_t = i / 1000.0;
        }
        double best = distance(best_t);
        // This samples ±0.001 around the coarse best at steps of 1e-6, clamped to [0,1] so it
        // never evaluates the cubic outside its ends.
        for (int i = -1000; i <= 1000; ++i) {
            double t = std::clamp(best_t + i * 1e-6, 0.0, 1.0);
            best = std::min(best, distance(t));
        }
        EXPECT_LT(best, art::kCubicTolerancePx + 0.005);
        from = segment.to;
    }
    // The chain of quadratics must end exactly at p3.
    EXPECT_DOUBLE_EQ(out.back().to.x, 300);
}

TEST(ArtShape, RelativeAndShorthandPathCommands) {
    swf::Tag tag = parse_ok(
        "character 1 DefineShape\nline l 1 #000000\n"
        "path - l m 10 10 l 5 0 h 5 v 5 z m 0 20 l 1,1 2-2\n");
    auto groups = style_groups(tag.get<swf::DefineShape>()->shape);
    EXPECT_DOUBLE_EQ(groups[0].points.x_max, 20);
    EXPECT_DOUBLE_EQ(groups[0].points.y_max, 31);
    EXPECT_DOUBLE_EQ(groups[0].points.y_min, 10);
}

TEST(ArtShape, GradientMatricesPlaceTheRampBetweenTheGivenPoints) {
    swf::Tag tag = parse_ok(
        "character 1 DefineShape3\n"
        "fill g linear 10 20 10 60 stops 0:#000000 255:#FFFFFF80\n"
        "fill r radial 5 5 30 10 90 stops 0:#FF0000 128:#00FF00 255:#0000FF\n"
        "path g - M 0 0 H 10 V 10 Z\npath r - M 0 0 H 10 V 10 Z\n");
    const auto& fills = tag.get<swf::DefineShape>()->shape.fills;
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0].kind, swf::FillKind::LinearGradient);
    // The gradient square spans -16384..16384 on x. Its ends must land on the given px points
    // (10,20) and (10,60), which are (200,400) and (1200 on y) in twips.
    auto [x0, y0] = apply(fills[0].gradient.matrix, -16384, 0);
    auto [x1, y1] = apply(fills[0].gradient.matrix, 16384, 0);
    EXPECT_NEAR(x0, 200, 1);
    EXPECT_NEAR(y0, 400, 1);
    EXPECT_NEAR(x1, 200, 1);
    EXPECT_NEAR(y1, 1200, 1);
    // The second stop was written as #FFFFFF80, so its alpha comes from the trailing byte.
    EXPECT_EQ(fills[0].gradient.stops[1].color.a, 0x80);
    EXPECT_EQ(fills[1].kind, swf::FillKind::RadialGradient);
    // Radius 30 turned by 90 degrees lies along y; radius 10 along x.
    auto [rx, ry] = apply(fills[1].gradient.matrix, 16384, 0);
    EXPECT_NEAR(rx, 100, 1);
    // The centre (5,5) px is (100,100) twips. The 30 px radius is 600 twips, and turning it by 90
    // degrees moves the gradient x axis onto +y.
    EXPECT_NEAR(ry, 100 + 600, 1);
    auto [sx, sy] = apply(fills[1].gradient.matrix, 0, 16384);
    // The 10 px radius is 200 twips, and the same turn sends the gradient y axis to -x.
    EXPECT_NEAR(sx, 100 - 200, 1);
    EXPECT_NEAR(sy, 100, 1);
    EXPECT_EQ(fills[1].gradient.stops.size(), 3u);
}

TEST(ArtShape, BitmapFillMapsOneImagePixelPerPx) {
    swf::Tag tag = parse_ok(
        "character 10 DefineShape\n"
        "fill img bitmap 9 clipped matrix 1 0 0 1 -269.5 -12.5\n"
        "path img - M -269.5 -12.5 H 269.5 V 12.5 H -269.5 Z\n");
    const auto& fill = tag.get<swf::DefineShape>()->shape.fills.at(0);
    EXPECT_EQ(fill.kind, swf::FillKind::ClippedBitmap);
    EXPECT_EQ(fill.bitmap_id, 9);
    // The matrix is given in px, so the image pixel (539,25) maps to 539 - 269.5 = 269.5 and 25 -
    // 12.5 = 12.5 px. In twips that is 20 times each, so one image pixel covers 20 twips.
    auto [x, y] = apply(fill.bitmap_matrix, 539, 25);  // the image's far corner
    EXPECT_NEAR(x, 269.5 * 20, 0.5);
    EXPECT_NEAR(y, 12.5 * 20, 0.5);
}

TEST(ArtMorph, StartAndEndArePairedEdgeForEdge) {
    swf::Tag tag = parse_ok(
        "character 11 DefineMorphShape\n"
        "fill red solid #FF0000 #FF000080\n"
        "line hair 0 #00000000 2 #00000000\n"
        "path red hair M 0 0 H 1 V 20 H 0 Z\n"
        "to M 0 0 Q 50 -5 100 0 V 20 H 0 Z\n");
    const auto* morph = tag.get<swf::DefineMorphShape>();
    ASSERT_NE(morph, nullptr);
    ASSERT_EQ(morph->start_edges.size(), morph->end_edges.size());
    for (std::size_t i = 0; i < morph->start_edges.size(); ++i) {
        bool start_is_change = std::holds_alternative<swf::StyleChange>(morph->start_edges[i]);
        // Start and end records pair by index and must have the same kind. The end's first segment
        // is a Q while the start's is H, so this check requires that straight start edge to be
        // stored as a curve as well.
        EXPECT_EQ(start_is_change, std::holds_alternative<swf::StyleChange>(morph->end_edges[i]));
        EXPECT_EQ(std::holds_alternative<swf::CurvedEdge>(morph->start_edges[i]),
                  std::holds_alternative<swf::CurvedEdge>(morph->end_edges[i]));
    }
    const auto& end_change = std::get<swf::StyleChange>(morph->end_edges[0]);
    // The end records carry geometry only, and every style index in the end's opening change is
    // zero.
    EXPECT_FALSE(end_change.fill_style0 || end_change.fill_style1 || end_change.line_style);
    // The hairline is 0 wide, so the start bounds are just the 1×20 px box: 0..20 by 0..400 twips.
    EXPECT_EQ(morph->start_bounds, (swf::Rect{0, 20, 0, 400}));
    EXPECT_EQ(morph->end_bounds.x_max, 2000 + 20);  // grown by half the 2 px end width
    ASSERT_EQ(morph->fills.size(), 1u);
    EXPECT_EQ(morph->fills[0].end_color.a, 0x80);
    // The end width of 2 px is stored as 40 twips, next to the start width.
    EXPECT_EQ(morph->lines[0].end_width, 40);
}

TEST(ArtFontAndText, GlyphsSortedByCodeAndTextBoundsFromGlyphs) {
    auto font_tag = parse_ok(
        "character 2 DefineFont3\nname \"宋体\"\n"
        "glyph 品 M 0 -800 H 1000 V 100 H 0 Z\n"
        "glyph U+51FA M 100 -700 H 900 V 0 H 100 Z\n");
    const auto* font = font_tag.get<swf::DefineFont>();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->name, "宋体");
    EXPECT_FALSE(font->layout.has_value());
    ASSERT_EQ(font->glyphs.size(), 2u);
    // The glyph table is sorted by rising code whatever the file order, so 0x51FA comes first.
    EXPECT_EQ(font->glyphs[0].code, 0x51FA);  // 出 before 品
    EXPECT_EQ(font->glyphs[1].code, 0x54C1);

    // The lookup hands the parser font 2 and returns an error for any other id.
    art::FontLookup fonts = [&](swf::CharacterId id) -> swf::Result<swf::DefineFont> {
        if (id == 2) return *font;
        return swf::Error{"no such font", 0, ""};
    };
    auto text_tag = parse_ok(
        "character 4 DefineText\n"
        "record font 2 height 32 colour #000000 x 0 y 28 advance 32 text \"品出\"\n",
        fonts);
    const auto* text = text_tag.get<swf::DefineText>();
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->records.size(), 1u);
    const auto& record = text->records[0];
    // A height of 32 px is 640 twips, and the advance of 32 px is also 640.
    EXPECT_EQ(record.text_height, 640);
    ASSERT_EQ(record.glyphs.size(), 2u);
    // Glyph indices point into the sorted table, so 品 is index 1 and 出 is index 0.
    EXPECT_EQ(record.glyphs[0].index, 1u);
    EXPECT_EQ(record.glyphs[1].index, 0u);
    EXPECT_EQ(record.glyphs[0].advance, 640);
    // 品 spans 0..1000 of 1024 across, -800..100 up and down; 出 follows at 32 px.
    EXPECT_EQ(text->bounds.x_min, 0);
    EXPECT_NEAR(text->bounds.x_max, (32 + 900 * 32.0 / 1024) * 20, 1);
    // 800·32/1024 is 25 px above the baseline at 28, so y_min is 3 px, or 60 twips. 100·32/1024 is
    // 3.125 px below it.
    EXPECT_NEAR(text->bounds.y_min, (28 - 800 * 32.0 / 1024) * 20, 1);
    EXPECT_NEAR(text->bounds.y_max, (28 + 100 * 32.0 / 1024) * 20, 1);
}

TEST(ArtBitmap, RecipePaintsPremultipliedPixels) {
    swf::Tag tag = parse_ok(
        "character 9 DefineBitsLossless2\n"
        "size 20 10\n"
        "rect 0 0 20 10 hgrad 0 20 0:#000000 255:#FFFFFF\n"
        "rect 10 0 10 10 #FF000080\n"
        "clip 0 0 5 10 0\n"
        "rect 0 0 20 10 #0000FF\n");
    const auto* bitmap = tag.get<swf::DefineBitsLossless>();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->version, 2);
    EXPECT_EQ(bitmap->format, 5);
    EXPECT_EQ(bitmap->width, 20);
    EXPECT_EQ(bitmap->height, 10);
    auto canvas = art::unpack_bitmap(*bitmap);
    ASSERT_TRUE(canvas.ok());
    EXPECT_EQ(canvas->at(2, 5), (swf::Rgba{0, 0, 255, 255}));  // inside the clip
    // Pixel 7 is sampled at its centre, 7.5, which gives 7.5/20·255 ≈ 95.6 in every channel.
    swf::Rgba grey = canvas->at(7, 5);                         // the ramp at x 7.5
    EXPECT_NEAR(grey.r, 7.5 / 20 * 255, 2);
    EXPECT_EQ(grey.r, grey.g);
    swf::Rgba reddish = canvas->at(19, 5);  // half-transparent red over near-white
    EXPECT_EQ(reddish.a, 255);
    EXPECT_GT(reddish.r, 240);
    // At pixel 19 the ramp is about 19.5/20·255 ≈ 249. Half-alpha red over it halves green to
    // about 124, leaves red near 255 and keeps the result opaque.
    EXPECT_NEAR(reddish.g, 0.5 * 249, 4);
}

TEST(ArtBitmap, RoundedCornersAreTransparentOutside) {
    swf::Tag tag =
        parse_ok("character 9 DefineBitsLossless2\nsize 20 20\nrrect 0 0 20 20 10 #FFFFFF\n");
    auto canvas = art::unpack_bitmap(*tag.get<swf::DefineBitsLossless>());
    ASSERT_TRUE(canvas.ok());
    EXPECT_EQ(canvas->at(0, 0).a, 0);
    EXPECT_EQ(canvas->at(10, 10).a, 255);
    // The radius 10 makes the image a circle around (10,10). Pixel 3's centre lies 6.5·√2 ≈ 9.2
    // from it, and pixel 2's centre lies about 10.6 from it, so both are on the anti-aliased edge.
    EXPECT_GT(canvas->at(3, 3).a, 0);  // on the arc: partly covered
    EXPECT_LT(canvas->at(2, 2).a, 255);
}

// ---- errors ----

struct ErrorCase {
    const char* name;
    const char* text;
    // Line and column are 1-based and point at where the error lies.
    int line, column;
    // This is a substring that the message must contain, not the whole message.
    const char* says;
};

// Columns count the characters before the fault plus one. "character 5 " is 12 characters, so
// DefineCircle starts at 13, and "fill a solid " is 13 characters, so the colour starts at 14.
const ErrorCase kErrorCases[] = {
    {"empty file", "# nothing\n", 1, 1, "expected 'character ID KIND'"},
    {"no header", "fill a solid #000000\n", 1, 1, "starts with 'character"},
    {"unknown kind", "character 5 DefineCircle\n", 1, 13, "unknown character kind"},
    {"bad id", "character 0 DefineShape\n", 1, 11, "out of range"},
    {"bad colour", "character 1 DefineShape\nfill a solid #12345\n", 2, 14, "#RRGGBB"},
    {"alpha in shape 1", "character 1 DefineShape\nfill a solid #FF000080\npath a - M0 0 H1 V1Z\n",
     2, 1, "without alpha"},
    {"unknown fill", "character 1 DefineShape\npath nope - M 0 0 H 1 V 1 Z\n", 2, 6,
     "no fill named 'nope'"},
    {"bad path command", "character 1 DefineShape\nfill a solid #000000\npath a - M 0 0 X 5\n", 3,
     16, "unknown path command 'X'"},
    {"missing number", "character 1 DefineShape\nfill a solid #000000\npath a - M 0 0 L 5\n", 3, 19,
     "expected a number"},
    {"no move first", "character 1 DefineShape3\nline l 1 #000000\npath - l L 5 5\n", 3, 10,
     "must start with M"},
    {"two groups in shape 1", "character 1 DefineShape\nlayer\n", 2, 1, "single style group"},
    {"caps in shape 3", "character 1 DefineShape3\nline l 1 #000000 caps none\n", 2, 1,
     "need DefineShape4"},
    {"stops out of order",
     "character 1 DefineShape3\nfill g linear 0 0 1 0 stops 200:#000000 100:#FFFFFF\n", 2, 41,
     "rising order"},
    {"morph without end",
     "character 1 DefineMorphShape\nfill r solid #FF0000 #FF0000\n"
     "path r - M 0 0 H 1 V 1 Z\n",
     3, 1, "no 'to' end shape"},
    {"morph edges differ",
     "character 1 DefineMorphShape\nfill r solid #FF0000 #FF0000\n"
     "path r - M 0 0 H 1 V 1 H 0 Z\nto M 0 0 H 1 V 1 Z\n",
     4, 4, "as many contours and segments"},
    {"unterminated text", "character 2 DefineFont3\nname \"宋体\n", 2, 6, "unterminated"},
    {"bitmap without size", "character 9 DefineBitsLossless2\nrect 0 0 1 1 #000000\n", 2, 1,
     "starts with size"},
    {"bitmap too large", "character 9 DefineBitsLossless2\nsize 5000 2\n", 2, 6, "out of range"},
    {"huge coordinate", "character 1 DefineShape\nfill a solid #000000\npath a - M 0 0 H 1e30\n", 3,
     18, "out of range"},
    {"huge gradient point", "character 1 DefineShape3\nfill g linear 0 0 9e99 0 stops 0:#000000\n",
     2, 19, "out of range"},
    {"huge bitmap scale",
     "character 1 DefineShape\nfill b bitmap 9 clipped matrix 5000 0 0 1 0 0\n", 2, 45,
     "-1000..1000"},
    {"text without fonts", "character 4 DefineText\nrecord font 2 height 10 text \"x\"\n", 2, 1,
     "no fonts"},
};

TEST(ArtErrors, NameTheLineAndColumn) {
    for (const ErrorCase& c : kErrorCases) {
        // No font lookup is passed here, which the "text without fonts" case depends on.
        auto result = art::parse_character(c.text, "bad.art");
        // ASSERT stops the whole loop at the first case that parses without error.
        ASSERT_FALSE(result.ok()) << c.name;
        const std::string& message = result.error().message;
        std::string place =
            "bad.art:" + std::to_string(c.line) + ":" + std::to_string(c.column) + ":";
        // Calling rfind at position 0 tests that the message starts with "bad.art:LINE:COLUMN:".
        EXPECT_EQ(message.rfind(place, 0), 0u) << c.name << ": " << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << c.name << ": " << message;
    }
}

}  // namespace
