// Static text layout, and the geometry cache's reuse, redefinition, bounds and hit tests.
#include <gtest/gtest.h>

#include <memory>

#include "platform/player/scene/geometry_cache.h"
#include "platform/player/scene/text_layout.h"
#include "tests/platform/player/support/shape_records.h"

namespace player {
namespace {

using testing::Records;

// Wraps any tag value in the shared pointer that Dictionary::add takes, so the tests can build
// tags inline.
std::shared_ptr<const swf::Tag> tag(auto value) {
    return std::make_shared<swf::Tag>(std::move(value));
}

swf::DefineFont font(std::uint8_t version, swf::CharacterId id) {
    swf::DefineFont f;
    f.version = version;
    f.id = id;
    // One square glyph covering the em square's left half; coordinates in glyph units.
    swf::Glyph square;
    const double em = version >= 3 ? 20480 : 1024;
    // Records takes px and stores twips at 20 per px, so this spans x from 0 to em/2 and y from
    // -em to 0 in glyph units; for version 3 that is (0, -20480, 10240, 0), as the glyph check
    // below expects.
    square.records = Records().rect(0, -em / 20, em / 40, 0, 0, 1).done();
    // Two glyphs make 0 and 1 the valid indices; index 2 is out of range.
    f.glyphs = {square, square};
    return f;
}

TEST(TextLayout, GlyphsAdvanceAndScaleByTheFontsEm) {
    for (std::uint8_t version : {std::uint8_t(2), std::uint8_t(3)}) {
        Dictionary d;
        d.add(2, tag(font(version, 2)));
        swf::DefineText text;
        text.id = 4;
        text.matrix = swf::Matrix::translation(1000, 0);
        swf::TextRecord first;
        first.font_id = 2;
        first.text_height = 640;  // 32 px
        first.color = swf::Rgba{10, 20, 30, 255};
        first.x_offset = 100;
        first.y_offset = 700;
        first.glyphs = {
            {0, 500}, {1, 600}, {9, 50}};  // glyph 9 does not exist: skipped, advance kept
        swf::TextRecord second;
        second.glyphs = {{0, 0}};
        text.records = {first, second};

        const auto placed = layout_text(text, d);
        ASSERT_EQ(placed.size(), 3u) << int(version);
        // Glyph scale is text height over the em: 640 / 1024 = 0.625 for version 2 and 640 / 20480
        // = 0.03125 for version 3.
        const double scale = 640.0 / (version >= 3 ? 20480 : 1024);
        EXPECT_DOUBLE_EQ(placed[0].transform.a, scale);
        // The pen starts at 1000 + 100 = 1100, adds 500 and then 600 to reach 2200, and the
        // missing glyph's 50 still moves it on to 2250.
        EXPECT_DOUBLE_EQ(placed[0].transform.tx, 1100);
        EXPECT_DOUBLE_EQ(placed[0].transform.ty, 700);
        EXPECT_DOUBLE_EQ(placed[1].transform.tx, 1600);
        EXPECT_DOUBLE_EQ(placed[2].transform.tx, 2250);  // the next record goes on from the pen
        // The second record sets no font or colour and is expected to reuse those of the first.
        EXPECT_EQ(placed[2].color, (swf::Rgba{10, 20, 30, 255}));
        EXPECT_EQ(placed[1].index, 1u);
    }
}

TEST(GeometryCache, BuildsOnceAndRebuildsForARedefinition) {
    Dictionary d;
    swf::DefineShape shape;
    shape.id = 7;
    shape.shape = {
        {swf::FillStyle::solid({1, 2, 3, 255})}, {}, Records().rect(0, 0, 10, 10, 0, 1).done()};
    d.add(7, tag(shape));
    GeometryCache cache;
    const ShapeGeometry* first = cache.shape(d, 7);
    ASSERT_NE(first, nullptr);
    // Getting the same pointer back means the geometry was built once and then kept.
    EXPECT_EQ(cache.shape(d, 7), first);
    EXPECT_EQ(cache.bounds(d, 7), (Box{0, 0, 200, 200, true}));

    shape.shape.records = Records().rect(0, 0, 20, 20, 0, 1).done();
    // Re-adding id 7 with a 20 px square must replace the cached 200-twip bounds with 400.
    d.add(7, tag(shape));
    EXPECT_EQ(cache.bounds(d, 7), (Box{0, 0, 400, 400, true}));
    // An id absent from the dictionary gives a null shape, empty bounds and no hit.
    EXPECT_EQ(cache.shape(d, 99), nullptr);
    EXPECT_TRUE(cache.bounds(d, 99).empty());
    EXPECT_FALSE(cache.contains(d, 99, 0, {10, 10}));
}

TEST(GeometryCache, MorphsAreKeptPerRatioAndOldRatiosAreDropped) {
    Dictionary d;
    swf::DefineMorphShape m;
    m.id = 11;
    m.fills = {swf::MorphFillStyle{}};
    m.start_edges = Records().rect(0, 0, 1, 10, 0, 1).done();
    m.end_edges = Records().rect(0, 0, 101, 10).done();
    d.add(11, tag(m));
    GeometryCache cache;
    EXPECT_NEAR(cache.bounds(d, 11, 0).x_max, 20, 0.5);
    EXPECT_NEAR(cache.bounds(d, 11, 65535).x_max, 2020, 0.5);
    // At the last ratio the bar spans 2020 × 200 twips, so (1500, 100) is inside; at ratio 0 it is
    // only 20 twips wide.
    EXPECT_TRUE(cache.contains(d, 11, 65535, {1500, 100}));
    EXPECT_FALSE(cache.contains(d, 11, 0, {1500, 100}));
    // Walking through more ratios than are kept still answers every one of them right.
    for (unsigned ratio = 0; ratio <= 65535; ratio += 100) {
        const double expected = 20 + 2000 * (ratio / 65535.0);
        ASSERT_NEAR(cache.bounds(d, 11, std::uint16_t(ratio)).x_max, expected, 0.6) << ratio;
    }
}

TEST(GeometryCache, TextsHitByTheirBoundsAndGlyphsComeFromTheirFont) {
    Dictionary d;
    d.add(2, tag(font(3, 2)));
    swf::DefineEditText edit;
    edit.id = 23;
    // The probes below treat these as x from -40 to 1000 and y from -40 to 280: y 100 falls inside
    // and y 300 lies past the bottom.
    edit.bounds = {-40, 1000, -40, 280};
    d.add(23, tag(edit));
    GeometryCache cache;
    EXPECT_TRUE(cache.contains(d, 23, 0, {500, 100}));
    EXPECT_FALSE(cache.contains(d, 23, 0, {500, 300}));
    const ShapeGeometry* glyph = cache.glyph(d, 2, 1);
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(glyph->fill_bounds, (Box{0, -20480, 10240, 0, true}));
    EXPECT_EQ(cache.glyph(d, 2, 2), nullptr);
    // Id 23 holds an edit text, not a font, so asking it for a glyph gives null.
    EXPECT_EQ(cache.glyph(d, 23, 0), nullptr);
}

}  // namespace
}  // namespace player
