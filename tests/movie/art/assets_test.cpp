// The movie's own drawings: every character loads with the kind, places, extents and colours
// that the stage layout and the keyboard clip's display list depend on.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "movie/art/art.h"
#include "movie/art/bitmap_recipe.h"
#include "shape_walk.h"

namespace {

using art::testing::colours_of;
using art::testing::style_groups;

// KEYPIANO_SOURCE_DIR comes from the build, so the test reads the art files from the source tree.
const std::filesystem::path kAssets = std::filesystem::path(KEYPIANO_SOURCE_DIR) / "assets/art";

// On failure it records a non-fatal failure and returns an empty Tag, so a test goes on to its
// other characters; the later null checks on get<> catch the empty tag.
swf::Tag load(swf::CharacterId id) {
    auto tag = art::load_character(kAssets, id);
    EXPECT_TRUE(tag.ok()) << "character " << id << ": " << (tag.ok() ? "" : tag.error().message);
    return tag.ok() ? tag.value() : swf::Tag{};
}

// One px is 20 twips, e.g. 100 twips is 5 px.
double px(swf::Twips t) {
    return t / 20.0;
}

// ---- kinds ----

struct KindCase {
    swf::CharacterId id;
    swf::TagCode code;
};

// Each listed character must load as this tag kind; id 3 is absent and serves as the unknown id
// below.
const KindCase kKinds[] = {
    {1, swf::TagCode::DefineShape2},         {2, swf::TagCode::DefineFont3},
    {4, swf::TagCode::DefineText},           {6, swf::TagCode::DefineShape},
    {8, swf::TagCode::DefineShape},          {9, swf::TagCode::DefineBitsLossless2},
    {10, swf::TagCode::DefineShape},         {11, swf::TagCode::DefineMorphShape},
    {12, swf::TagCode::DefineBitsLossless2}, {13, swf::TagCode::DefineShape},
    {14, swf::TagCode::DefineShape3},        {15, swf::TagCode::DefineShape},
    {17, swf::TagCode::DefineShape},         {18, swf::TagCode::DefineShape},
    {19, swf::TagCode::DefineShape},         {20, swf::TagCode::DefineShape},
    {24, swf::TagCode::DefineShape4},        {25, swf::TagCode::DefineShape4},
    {26, swf::TagCode::DefineShape4},        {27, swf::TagCode::DefineShape4},
    {28, swf::TagCode::DefineShape4},        {29, swf::TagCode::DefineShape4},
    {30, swf::TagCode::DefineShape3},        {31, swf::TagCode::DefineShape4},
    {32, swf::TagCode::DefineShape4},        {33, swf::TagCode::DefineShape3},
    {34, swf::TagCode::DefineShape4},        {35, swf::TagCode::DefineShape4},
    {36, swf::TagCode::DefineShape3},        {37, swf::TagCode::DefineShape4},
    {142, swf::TagCode::DefineShape4},       {144, swf::TagCode::DefineShape4},
};

TEST(ArtAssets, EveryCharacterLoadsAsItsKind) {
    for (const KindCase& c : kKinds) {
        swf::Tag tag = load(c.id);
        EXPECT_EQ(tag.code(), c.code) << "character " << c.id;
    }
}

// Three kinds of failure, each with its own message: an id missing from the manifest; a syntax
// error located by file, line and column; and a file defining a different id than the manifest
// gives it.
TEST(ArtAssets, UnknownIdAndBrokenFileAreClearErrors) {
    auto missing = art::load_character(kAssets, 3);
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().message.find("not in the manifest"), std::string::npos);

    // A fixed folder under the system temp directory, removed at the end of the test.
    auto dir = std::filesystem::temp_directory_path() / "keypiano_art_broken";
    std::filesystem::create_directories(dir);
    {
        std::ofstream(dir / "manifest.txt") << "5 five.art\n6 six.art\n";
        std::ofstream(dir / "five.art") << "character 5 DefineShape\nfill a solid #00000\n";
        // The manifest maps 6 to six.art, but the file declares character 7.
        std::ofstream(dir / "six.art") << "character 7 DefineShape\nfill a solid #000000\n"
                                          "path a - M 0 0 H 1 V 1 Z\n";
    }
    auto broken = art::load_character(dir, 5);
    ASSERT_FALSE(broken.ok());
    EXPECT_NE(broken.error().message.find("five.art:2:14:"), std::string::npos)
        << broken.error().message;
    auto mislabelled = art::load_character(dir, 6);
    ASSERT_FALSE(mislabelled.ok());
    EXPECT_NE(mislabelled.error().message.find("defines character 7"), std::string::npos);
    std::filesystem::remove_all(dir);
}

// ---- places on the stage ----

// A character's bounds under its placement (translation and scale), in stage px.
struct PlacedCase {
    swf::CharacterId id;
    // Translation in stage px and scale of the placement, followed by the expected stage box.
    double tx, ty, sx, sy;
    double x_min, x_max, y_min, y_max;
};

// Character 28 is placed twice, each time with its own box.
const PlacedCase kPlaced[] = {
    // Loading screen: credit group, signature, loading label (drawing 17).
    {1, 68.85, 50.2, 0.72171, 0.72171, 94.00, 462.94, 59.19, 316.55},
    {8, 0, 0, 1, 1, 236.65, 313.35, 341.80, 359.55},
    {17, 248.1, 153.6, 0.72171, 0.72171, 223.24, 262.03, 151.15, 155.55},
    // Scenery of the piano frame.
    {27, 0, 0, 1, 1, 407.80, 635.60, 215.85, 418.20},
    {25, 334.85, 288.6, 1.21683, 1.21683, -150.60, 716.63, 222.89, 496.74},
    {26, 269.6, 20, 0.79999, 0.79999, -145.63, 684.83, -206.40, 246.76},
    {28, 507.65, 180.8, 0.39529, 0.39529, 317.69, 582.56, -6.69, 228.77},
    {29, 0, 0, 1, 1, -111.40, 104.95, 205.55, 401.50},
    {28, 93.35, 170.5, 0.39529, 0.39529, -96.61, 168.26, -16.99, 218.47},
};

// The stage coordinate is t + s * local px; e.g. for 17, 223.24 = 248.1 + 0.72171 * local, so its
// local left edge is about -34.45 px, the same edge the loading-label test expects.
TEST(ArtAssets, DrawingsLandOnTheirStageBoxes) {
    for (const PlacedCase& c : kPlaced) {
        swf::Tag tag = load(c.id);
        const auto* shape = tag.get<swf::DefineShape>();
        ASSERT_NE(shape, nullptr) << c.id;
        const swf::Rect& b = shape->bounds;
        // Stage boxes are given to 0.01 px; scaled twips rounding adds a little.
        const double tolerance = 0.06;
        EXPECT_NEAR(c.tx + c.sx * px(b.x_min), c.x_min, tolerance) << c.id;
        EXPECT_NEAR(c.tx + c.sx * px(b.x_max), c.x_max, tolerance) << c.id;
        EXPECT_NEAR(c.ty + c.sy * px(b.y_min), c.y_min, tolerance) << c.id;
        EXPECT_NEAR(c.ty + c.sy * px(b.y_max), c.y_max, tolerance) << c.id;
    }
}

// ---- extents in the drawings' own coordinates ----

struct ExtentCase {
    swf::CharacterId id;
    double x_min, x_max, y_min, y_max;
};

// Piano body and front rail: the drawn extent (edge bounds where the tag has them).
const ExtentCase kBodyExtents[] = {
    {30, -253.15, -2.05, 121.95, 273}, {31, -23.1, 23.1, -121.95, 122},
    {32, -52.05, 52, -79.7, 79.75},    {33, 129.2, 252.5, 179.35, 269.15},
    {34, -157.95, 160, -15.2, 29.6},   {35, -21.65, 22.5, -86.25, 85.7},
    {36, 2, 94.75, 168, 262.6},        {37, -169.1, 169.6, -186.9, -4.25},
    {142, -185.2, 187.5, 48.4, 77.25},
};

TEST(ArtAssets, PianoBodyDrawingsHaveTheirExtents) {
    for (const ExtentCase& c : kBodyExtents) {
        swf::Tag tag = load(c.id);
        const auto* shape = tag.get<swf::DefineShape>();
        ASSERT_NE(shape, nullptr) << c.id;
        // Version 4 shapes carry edge bounds as well as bounds; those are used here, and the plain
        // bounds for other versions.
        const swf::Rect& b = shape->version == 4 ? shape->edge_bounds : shape->bounds;
        EXPECT_NEAR(px(b.x_min), c.x_min, 0.05) << c.id;
        EXPECT_NEAR(px(b.x_max), c.x_max, 0.05) << c.id;
        EXPECT_NEAR(px(b.y_min), c.y_min, 0.05) << c.id;
        EXPECT_NEAR(px(b.y_max), c.y_max, 0.05) << c.id;
    }
}

TEST(ArtAssets, HotspotAndProgressRectanglesAreExact) {
    const ExtentCase cases[] = {
        {6, 0, 48, 0, 14},
        {10, -269.5, 269.5, -12.5, 12.5},
        {13, -267.5, 267.5, -10.5, 10.5},
        {14, -261.75, 262.2, -10.75, 9.25},
        {15, -261.75, 262.2, -10.75, 9.25},
    };
    for (const ExtentCase& c : cases) {
        swf::Tag tag = load(c.id);
        const auto* shape = tag.get<swf::DefineShape>();
        ASSERT_NE(shape, nullptr);
        // Exact equality, compared in twips.
        EXPECT_EQ(shape->bounds,
                  (swf::Rect{swf::twips_from_px(c.x_min), swf::twips_from_px(c.x_max),
                             swf::twips_from_px(c.y_min), swf::twips_from_px(c.y_max)}))
            << c.id;
        ASSERT_EQ(shape->shape.fills.size(), 1u) << c.id;
    }
    // The hotspot is opaque black and both masks red; mask 14 has a single line of width 0 and
    // alpha 0, so it draws no visible outline, and 15 has no line at all.
    const swf::Tag hotspot = load(6), mask = load(14), plain_mask = load(15);
    EXPECT_EQ(hotspot.get<swf::DefineShape>()->shape.fills[0].color, (swf::Rgba{0, 0, 0, 255}));
    const swf::Rgba red{255, 0, 0, 255};
    EXPECT_EQ(mask.get<swf::DefineShape>()->shape.fills[0].color, red);
    EXPECT_EQ(plain_mask.get<swf::DefineShape>()->shape.fills[0].color, red);
    EXPECT_TRUE(plain_mask.get<swf::DefineShape>()->shape.lines.empty());
    const auto& hair = mask.get<swf::DefineShape>()->shape.lines;
    ASSERT_EQ(hair.size(), 1u);
    EXPECT_EQ(hair[0].width, 0);
    EXPECT_EQ(hair[0].color.a, 0);
}

// Each image is exactly as large as its shape: 539 x 25 is 2 x 269.5 by 2 x 12.5, and 535 x 21 is
// 2 x 267.5 by 2 x 10.5.
TEST(ArtAssets, ProgressShapesShowTheirImagesOnePixelPerPx) {
    struct Case {
        swf::CharacterId shape, image;
        int width, height;
        double left, top;
    };
    const Case cases[] = {{10, 9, 539, 25, -269.5, -12.5}, {13, 12, 535, 21, -267.5, -10.5}};
    for (const Case& c : cases) {
        swf::Tag image_tag = load(c.image);
        const auto* image = image_tag.get<swf::DefineBitsLossless>();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->version, 2);
        // Format 5 is the 32-bit colour format of lossless bitmaps in SWF.
        EXPECT_EQ(image->format, 5);
        EXPECT_EQ(image->width, c.width);
        EXPECT_EQ(image->height, c.height);
        swf::Tag shape_tag = load(c.shape);
        const auto& fill = shape_tag.get<swf::DefineShape>()->shape.fills.at(0);
        EXPECT_EQ(fill.kind, swf::FillKind::ClippedBitmap);
        EXPECT_EQ(fill.bitmap_id, c.image);
        // A scale of 20 maps one image pixel to 20 twips, one px; the translation puts the image's
        // corner on the shape's top-left corner.
        EXPECT_DOUBLE_EQ(fill.bitmap_matrix.a(), 20.0);
        EXPECT_DOUBLE_EQ(fill.bitmap_matrix.d(), 20.0);
        EXPECT_EQ(fill.bitmap_matrix.translate_x, swf::twips_from_px(c.left));
        EXPECT_EQ(fill.bitmap_matrix.translate_y, swf::twips_from_px(c.top));
    }
}

TEST(ArtAssets, ProgressImagesLookTheirPart) {
    auto track = art::unpack_bitmap(*load(9).get<swf::DefineBitsLossless>());
    auto fill = art::unpack_bitmap(*load(12).get<swf::DefineBitsLossless>());
    ASSERT_TRUE(track.ok() && fill.ok());
    // Rounded ends: corners clear, middle opaque light grey.
    EXPECT_EQ(track->at(0, 0).a, 0);
    EXPECT_EQ(track->at(538, 24).a, 0);
    swf::Rgba middle = track->at(30, 12);
    EXPECT_EQ(middle.a, 255);
    EXPECT_GT(middle.r, 200);
    EXPECT_EQ(middle.r, middle.b);
    // Ten cells: a darker line at each tenth of the track.
    for (int k = 1; k < 10; ++k) {
        // 53.9 px is a tenth of the 539 px track; e.g. for k = 1 the pixel at x 53 must be darker
        // in red than the one at x 73.
        int x = static_cast<int>(53.9 * k);
        EXPECT_LT(track->at(x, 12).r, track->at(x + 20, 12).r) << "cell line " << k;
    }
    // The fill starts at #72A9EC on the left and deepens to the right.
    swf::Rgba left = fill->at(12, 10), right = fill->at(522, 10);
    EXPECT_NEAR(left.r, 0x72, 12);
    EXPECT_NEAR(left.g, 0xA9, 12);
    EXPECT_NEAR(left.b, 0xEC, 12);
    EXPECT_LT(right.r + right.g + right.b, left.r + left.g + left.b - 100);
    EXPECT_GT(right.b, right.r);
}

TEST(ArtAssets, ProgressMaskMorphsFromASliverToTheWholeBar) {
    swf::Tag tag = load(11);
    const auto* morph = tag.get<swf::DefineMorphShape>();
    ASSERT_NE(morph, nullptr);
    // The start is a sliver 1 px wide at the bar's left end, and the end equals the bounds of
    // masks 14 and 15.
    EXPECT_EQ(morph->start_bounds,
              (swf::Rect{swf::twips_from_px(-262.8), swf::twips_from_px(-261.8),
                         swf::twips_from_px(-10.8), swf::twips_from_px(9.2)}));
    EXPECT_EQ(morph->end_bounds, (swf::Rect{swf::twips_from_px(-261.75), swf::twips_from_px(262.2),
                                            swf::twips_from_px(-10.75), swf::twips_from_px(9.25)}));
    ASSERT_EQ(morph->fills.size(), 1u);
    EXPECT_EQ(morph->fills[0].start_color, (swf::Rgba{255, 0, 0, 255}));
    EXPECT_EQ(morph->fills[0].end_color, (swf::Rgba{255, 0, 0, 255}));
    ASSERT_EQ(morph->lines.size(), 1u);
    EXPECT_EQ(morph->lines[0].start_width, 0);
    EXPECT_EQ(morph->lines[0].end_width, 0);
    EXPECT_EQ(morph->lines[0].start_color.a, 0);
    EXPECT_EQ(morph->lines[0].end_color.a, 0);
}

// Characters 17 to 20 must share one colour, the same left edge and a height of 6.1 px, and each
// right edge must lie more than 2 px beyond the previous one; previous_right is not checked for
// 17.
TEST(ArtAssets, LoadingLabelsAreGreyCapitalsWithGrowingDots) {
    double previous_right = 0;
    for (swf::CharacterId id = 17; id <= 20; ++id) {
        swf::Tag tag = load(id);
        const auto* shape = tag.get<swf::DefineShape>();
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(colours_of(shape->shape), std::set<std::string>{"#999999"}) << id;
        EXPECT_NEAR(px(shape->bounds.x_min), -34.45, 0.05) << id;
        EXPECT_NEAR(px(shape->bounds.y_max - shape->bounds.y_min), 6.1, 0.05) << id;
        if (id > 17) {
            EXPECT_GT(px(shape->bounds.x_max), previous_right + 2) << id;
        }
        previous_right = px(shape->bounds.x_max);
    }
}

TEST(ArtAssets, LoadingCardIsOutlineThenBlackThenWhiteLettering) {
    swf::Tag tag = load(24);
    const auto* shape = tag.get<swf::DefineShape>();
    ASSERT_NE(shape, nullptr);
    // style_groups splits the shape's records wherever a new style set begins; this card has
    // exactly three groups.
    auto groups = style_groups(shape->shape);
    ASSERT_EQ(groups.size(), 3u);
    // 1: the outline alone.
    EXPECT_TRUE(groups[0].fills.empty());
    ASSERT_EQ(groups[0].lines.size(), 1u);
    EXPECT_EQ(groups[0].lines[0].width, 20);
    EXPECT_EQ(groups[0].lines[0].color, (swf::Rgba{0, 0, 0, 255}));
    // 2: the same rectangle filled black.
    ASSERT_EQ(groups[1].fills.size(), 1u);
    EXPECT_EQ(groups[1].fills[0].color, (swf::Rgba{0, 0, 0, 255}));
    for (int g = 0; g < 2; ++g) {
        EXPECT_DOUBLE_EQ(groups[g].points.x_min, -48);
        EXPECT_DOUBLE_EQ(groups[g].points.x_max, 680.95);
        EXPECT_DOUBLE_EQ(groups[g].points.y_min, -7);
        EXPECT_DOUBLE_EQ(groups[g].points.y_max, 415.95);
    }
    // 3: white lettering spanning its line.
    ASSERT_EQ(groups[2].fills.size(), 1u);
    EXPECT_EQ(groups[2].fills[0].color, (swf::Rgba{255, 255, 255, 255}));
    EXPECT_TRUE(groups[2].lines.empty());
    EXPECT_NEAR(groups[2].points.x_min, 69.4, 0.05);
    EXPECT_NEAR(groups[2].points.x_max, 480.65, 0.05);
    EXPECT_NEAR(groups[2].points.y_min, 155.4, 0.05);
    EXPECT_NEAR(groups[2].points.y_max, 244.65, 0.05);
    // The lettering is centred on x 275, half of a 550 px stage width.
    EXPECT_NEAR((groups[2].points.x_min + groups[2].points.x_max) / 2, 275, 0.1);
    // The bounds are the point box grown by 10 twips on each side, half the 20-twip outline: -48
    // px is -960 twips, minus 10 gives -970.
    EXPECT_EQ(shape->bounds, (swf::Rect{-970, 13629, -150, 8329}));
}

// The boxes of the contours drawn in one style group.
std::vector<art::testing::Box> contour_boxes(const swf::Shape& shape, std::size_t group_index) {
    // Follows the pen in px through the records, counting one group at each record that starts new
    // styles. In the chosen group each move starts a new box, and every record after it adds the
    // pen's position. A curve adds its control and anchor offsets to reach its end point, so the
    // control point itself never enters a box.
    std::vector<art::testing::Box> boxes;
    std::size_t group = 0;
    double x = 0, y = 0;
    for (const auto& record : shape.records) {
        if (const auto* change = std::get_if<swf::StyleChange>(&record)) {
            if (change->new_styles) ++group;
            if (change->move_to) {
                x = change->move_to->x / 20.0, y = change->move_to->y / 20.0;
                if (group == group_index) boxes.emplace_back();
            }
        } else if (const auto* edge = std::get_if<swf::StraightEdge>(&record)) {
            x += edge->dx / 20.0, y += edge->dy / 20.0;
        } else if (const auto* curve = std::get_if<swf::CurvedEdge>(&record)) {
            x += (curve->control_dx + curve->anchor_dx) / 20.0;
            y += (curve->control_dy + curve->anchor_dy) / 20.0;
        }
        // Runs after every record, so the box also takes the point a move lands on.
        if (group == group_index && !boxes.empty()) boxes.back().add(x, y);
    }
    return boxes;
}

TEST(ArtAssets, LoadingCardLetteringFillsItsCharacterBoxesAndDots) {
    swf::Tag tag = load(24);
    auto boxes = contour_boxes(tag.get<swf::DefineShape>()->shape, 2);
    struct Cell {
        double x_min, x_max, y_min, y_max;
    };
    // Three characters side by side, then three dots 19.35 px across on y 225.8.
    const Cell cells[] = {
        {69.4, 153.05, 155.4, 244.65},        {165.4, 252.6, 155.4, 244.65},
        {261.25, 345.9, 155.4, 244.65},       {365.275, 384.625, 216.125, 235.475},
        {413.275, 432.625, 216.125, 235.475}, {461.275, 480.625, 216.125, 235.475}};
    // A contour belongs to a cell when its box's centre x lies strictly inside the cell; the union
    // of those boxes must match the cell in x and stay within it in y.
    for (const Cell& cell : cells) {
        art::testing::Box inside;
        for (const auto& box : boxes) {
            double cx = (box.x_min + box.x_max) / 2;
            if (cx > cell.x_min && cx < cell.x_max) {
                inside.add(box.x_min, box.y_min);
                inside.add(box.x_max, box.y_max);
            }
        }
        ASSERT_FALSE(inside.empty()) << "nothing drawn at x " << cell.x_min;
        EXPECT_NEAR(inside.x_min, cell.x_min, 0.1) << cell.x_min;
        EXPECT_NEAR(inside.x_max, cell.x_max, 0.1) << cell.x_min;
        EXPECT_GE(inside.y_min, cell.y_min - 0.1) << cell.x_min;
        EXPECT_LE(inside.y_max, cell.y_max + 0.1) << cell.x_min;
    }
}

TEST(ArtAssets, CreditLineLiesWithinTheLogoBlock) {
    // The credit group's box is the logo block's: the text placed at (139.7, 88.35) with scale
    // 0.65094 must not reach beyond it.
    swf::Tag block = load(1), text = load(4);
    const swf::Rect& outer = block.get<swf::DefineShape>()->bounds;
    const swf::Rect& inner = text.get<swf::DefineText>()->bounds;
    const double s = 0.65094;
    EXPECT_GE(139.7 + s * px(inner.x_min), px(outer.x_min));
    EXPECT_LE(139.7 + s * px(inner.x_max), px(outer.x_max));
    EXPECT_GE(88.35 + s * px(inner.y_min), px(outer.y_min));
    EXPECT_LE(88.35 + s * px(inner.y_max), px(outer.y_max));
}

// Only moves and straight edges move the pen, tracked in twips; the hole's corners count as drawn
// when the pen stands exactly on them after some record.
TEST(ArtAssets, StageSurroundFramesTheStageWithAHole) {
    swf::Tag tag = load(144);
    const auto* shape = tag.get<swf::DefineShape>();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->edge_bounds,
              (swf::Rect{swf::twips_from_px(-315.4), swf::twips_from_px(924.05),
                         swf::twips_from_px(-156.85), swf::twips_from_px(606.95)}));
    ASSERT_EQ(shape->shape.fills.size(), 1u);
    EXPECT_EQ(shape->shape.fills[0].color, (swf::Rgba{0, 0, 0, 255}));
    ASSERT_EQ(shape->shape.lines.size(), 1u);
    EXPECT_EQ(shape->shape.lines[0].width, 20);
    // The hole's corners are drawn: (0, 0) and (549, 400.65).
    bool origin = false, far_corner = false;
    double x = 0, y = 0;
    for (const auto& record : shape->shape.records) {
        if (const auto* change = std::get_if<swf::StyleChange>(&record)) {
            if (change->move_to) x = change->move_to->x, y = change->move_to->y;
        } else if (const auto* edge = std::get_if<swf::StraightEdge>(&record)) {
            x += edge->dx, y += edge->dy;
        }
        origin |= x == 0 && y == 0;
        // 549 px is 10980 twips, written as 549 * 20.
        far_corner |= x == 549 * 20 && y == swf::twips_from_px(400.65);
    }
    EXPECT_TRUE(origin);
    EXPECT_TRUE(far_corner);
}

TEST(ArtAssets, CreditFontAndLine) {
    swf::Tag font_tag = load(2);
    const auto* font = font_tag.get<swf::DefineFont>();
    ASSERT_NE(font, nullptr);
    // Version 3 with six glyphs, no layout data, and character codes in strictly ascending order.
    EXPECT_EQ(font->version, 3);
    EXPECT_EQ(font->name, "宋体");
    EXPECT_EQ(font->glyphs.size(), 6u);
    EXPECT_FALSE(font->layout.has_value());
    for (std::size_t i = 1; i < font->glyphs.size(); ++i) {
        EXPECT_LT(font->glyphs[i - 1].code, font->glyphs[i].code);
    }
    swf::Tag text_tag = load(4);
    const auto* text = text_tag.get<swf::DefineText>();
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->records.size(), 1u);
    const auto& record = text->records[0];
    EXPECT_EQ(record.font_id, 2);
    // A text height of 640 twips is 32 px.
    EXPECT_EQ(record.text_height, 640);
    EXPECT_EQ(record.color, (swf::Rgba{0, 0, 0, 255}));
    ASSERT_EQ(record.glyphs.size(), 6u);
    // The last two glyphs say 出品.
    EXPECT_EQ(font->glyphs.at(record.glyphs[4].index).code, 0x51FA);
    EXPECT_EQ(font->glyphs.at(record.glyphs[5].index).code, 0x54C1);
}

// ---- colours ----

struct ColourCase {
    swf::CharacterId id;
    std::vector<std::string> colours;  // each must appear among the drawing's colours
};

// Only presence is tested: a drawing may use other colours besides these.
const ColourCase kColours[] = {
    {8, {"#663300"}},
    {25, {"#99CC99", "#99CCCC", "#666633", "#99FFFF"}},
    {26, {"#ECF0CA", "#C9B365", "#6F240C", "#AB5F31", "#CCE5FF", "#FFFFFF"}},
    {27, {"#000000"}},
    {28, {"#66CC00", "#006600", "#33CC33", "#CCFF00", "#669900"}},
    {29, {"#000000"}},
    {30, {"#000000"}},
    {31, {"#6F240C", "#AB5F31", "#71260D", "#3F0000", "#330000", "#333300"}},
    {32, {"#6F240C", "#AB5F31", "#FF9966"}},
    {33, {"#000000"}},
    {34, {"#6F240C", "#E9833A", "#8B401D", "#660000", "#330000"}},
    {35, {"#CC6600", "#FF9966"}},
    {36, {"#000000"}},
    {37, {"#FFCC00", "#F0A302", "#853795", "#54235F", "#DFDFFF", "#BCACCA"}},
    {142, {"#660000", "#A55123", "#6F240C", "#AB5F31"}},
};

TEST(ArtAssets, DrawingsUseTheirNamedColours) {
    for (const ColourCase& c : kColours) {
        swf::Tag tag = load(c.id);
        const auto* shape = tag.get<swf::DefineShape>();
        ASSERT_NE(shape, nullptr) << c.id;
        // colours_of gives each colour as #RRGGBB text in capitals, the form the table uses.
        auto used = colours_of(shape->shape);
        for (const auto& colour : c.colours) {
            EXPECT_TRUE(used.count(colour)) << "character " << c.id << " lacks " << colour;
        }
    }
}

TEST(ArtAssets, TranslucentPartsCarryTheirAlpha) {
    // Floor shadows fade from black at alpha 97 (ratio 3) to nothing; the panes are
    // translucent blue (alpha 108) and white (alpha 153).
    for (swf::CharacterId id : {27, 29, 30, 33, 36}) {
        swf::Tag tag = load(id);
        bool found = false;
        // Every fill of every group is searched; only the first stop's ratio and colour and the
        // last stop's colour are compared, and the last stop's ratio is not checked.
        for (const auto& group : style_groups(tag.get<swf::DefineShape>()->shape)) {
            for (const auto& fill : group.fills) {
                const auto& stops = fill.gradient.stops;
                if (stops.size() == 2 && stops[0] == swf::GradientStop{3, {0, 0, 0, 97}} &&
                    stops[1].color == swf::Rgba{0, 0, 0, 0}) {
                    found = true;
                }
            }
        }
        EXPECT_TRUE(found) << "character " << id << " has no soft shadow";
    }
    swf::Tag wall = load(26);
    bool pane = false, shine = false;
    for (const auto& group : style_groups(wall.get<swf::DefineShape>()->shape)) {
        for (const auto& fill : group.fills) {
            // Only solid fills with exactly these colours and alphas count.
            pane |=
                fill.kind == swf::FillKind::Solid && fill.color == swf::Rgba{0xCC, 0xE5, 0xFF, 108};
            shine |=
                fill.kind == swf::FillKind::Solid && fill.color == swf::Rgba{255, 255, 255, 153};
        }
    }
    EXPECT_TRUE(pane);
    EXPECT_TRUE(shine);
}

}  // namespace
