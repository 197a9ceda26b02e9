// Pixels of masks, morph shapes, strokes, stage fitting, dirty redraws and texts.
#include <cmath>

#include "platform/player/scene/text_layout.h"
#include "tests/platform/player/render/render_fixture.h"

namespace player {
namespace {

using namespace player::testing;

// kGreen matches the colour of the static-text record below.
const QColor kRed(255, 0, 0), kBlue(0, 0, 255), kWhite(255, 255, 255), kBlack(0, 0, 0),
    kGreen(0, 160, 0);
const swf::Rgba kRedRgba{255, 0, 0, 255}, kBlueRgba{0, 0, 255, 255};

// Solid fill only and no line styles, so the rectangle's pixels are exactly its colour with no
// outline.
swf::DefineShape rect_shape(swf::CharacterId id, double x0, double y0, double x1, double y1,
                            swf::Rgba color) {
    return shape_tag(id, {swf::FillStyle::solid(color)}, {},
                     Records().rect(x0, y0, x1, y1, 0, 1, 0));
}

// Items between BeginMask and EndMaskShape form the mask, and items from EndMaskShape up to
// EndMask are clipped to it. The top-left 100×100 px region and the shapes are all in stage
// pixels.
TEST(Masks, ClipTheItemsUpToEndMaskAndNest) {
    Dictionary d;
    d.add(1, tag(rect_shape(1, 0, 0, 100, 100, kRedRgba)));     // content
    d.add(2, tag(rect_shape(2, 0, 0, 50, 100, kBlueRgba)));     // left-half mask
    d.add(3, tag(rect_shape(3, 0, 0, 100, 50, kBlueRgba)));     // top-half mask
    d.add(4, tag(rect_shape(4, 60, 60, 100, 100, kBlueRgba)));  // unmasked, after the mask
    using K = DrawItem::Kind;
    // In "one mask", (75, 25) is outside the left-half mask and so shows the white background.
    // Item 4, drawn after EndMask, is blue at (80, 80) because it is not clipped. In the nested
    // case only the top-left quarter, where both masks overlap, shows red. In the union case item
    // 4 is part of the mask and lets red through at (80, 80).
    struct Case {
        const char* name;
        std::vector<DrawItem> items;
        std::vector<std::pair<QPoint, QColor>> expected;
    } cases[] = {
        {"one mask",
         {marker(K::BeginMask), item(2), marker(K::EndMaskShape), item(1), marker(K::EndMask),
          item(4)},
         {{{25, 50}, kRed}, {{75, 25}, kWhite}, {{80, 80}, kBlue}}},
        {"nested masks intersect",
         {marker(K::BeginMask), item(2), marker(K::EndMaskShape), marker(K::BeginMask), item(3),
          marker(K::EndMaskShape), item(1), marker(K::EndMask), marker(K::EndMask)},
         {{{25, 25}, kRed}, {{25, 75}, kWhite}, {{75, 25}, kWhite}}},
        {"two mask shapes unite",
         {marker(K::BeginMask), item(2), item(4), marker(K::EndMaskShape), item(1),
          marker(K::EndMask)},
         {{{25, 75}, kRed}, {{80, 80}, kRed}, {{75, 25}, kWhite}}},
        {"unbalanced markers are harmless",
         {marker(K::EndMask), marker(K::EndMaskShape), marker(K::BeginMask), item(2),
          marker(K::EndMaskShape), item(1)},
         {{{25, 50}, kRed}, {{75, 50}, kWhite}}},
    };
    // A new Renderer per case keeps mask state from carrying over between cases.
    for (const Case& c : cases) {
        Renderer r;
        const QImage image = render(r, scene_of(100, 100, c.items), d);
        for (const auto& [point, color] : c.expected) {
            EXPECT_TRUE(color_near(image.pixel(point), color, 2))
                << c.name << " at " << point.x() << "," << point.y();
        }
    }
}

// The bar grows from 1 px wide and red at ratio 0 to 101 px wide and blue at ratio 65535. It is 20
// px tall.
swf::DefineMorphShape growing_bar() {
    swf::DefineMorphShape m;
    m.id = 11;
    swf::MorphFillStyle fill;
    fill.start_color = {255, 0, 0, 255};
    fill.end_color = {0, 0, 255, 255};
    m.fills = {fill};
    // The line style has zero width and zero alpha at both ends, so only the fill shows in the
    // pixel checks.
    m.lines = {
        swf::MorphLineStyle{0, 0, {255, 0, 0, 0}, {255, 0, 0, 0}}};  // zero-width, transparent
    m.start_edges = Records().rect(0, 0, 1, 20, 0, 1, 1).done();
    m.end_edges = Records().rect(0, 0, 101, 20).done();
    return m;
}

TEST(Morphs, DrawAtTheirRatioAndMaskAtIt) {
    Dictionary d;
    d.add(11, tag(growing_bar()));
    d.add(1, tag(rect_shape(1, 0, 0, 110, 20, {0, 0, 0, 255})));
    Renderer r;
    // Ratio 32768 is just over half way: the width is about 1 + 50 = 51 px, so x 45 lies inside
    // and x 56 outside, and the colour is midway between red and blue.
    const QImage drawn = render(r, scene_of(110, 20, {item(11, {}, {}, 32768)}), d);
    EXPECT_TRUE(color_near(drawn.pixel(45, 10), QColor(128, 0, 127), 2));
    EXPECT_TRUE(color_near(drawn.pixel(56, 10), kWhite, 0));

    using K = DrawItem::Kind;
    // The morph is used as a mask over a black rectangle. Its right edge, computed as 1 +
    // 100·ratio/65535, is at 1, 26 and 101 px for the three ratios. For ratio 16384 that puts x 25
    // in black and x 27 in white.
    for (std::uint16_t ratio : {std::uint16_t(0), std::uint16_t(16384), std::uint16_t(65535)}) {
        const QImage masked =
            render(r,
                   scene_of(110, 20,
                            {marker(K::BeginMask), item(11, {}, {}, ratio), marker(K::EndMaskShape),
                             item(1), marker(K::EndMask)}),
                   d);
        const int edge = int(1 + 100 * (ratio / 65535.0));
        EXPECT_TRUE(color_near(masked.pixel(edge - 1, 10), kBlack, 2)) << ratio;
        EXPECT_TRUE(color_near(masked.pixel(edge + 1, 10), kWhite, 2)) << ratio;
    }
}

// ---- strokes ----

// Darkness 0..255 of the pixel at (x, y).
int ink(const QImage& image, int x, int y) {
    // qGray is a weighted luminance, so black gives 255 and white gives 0.
    return 255 - qGray(image.pixel(x, y));
}

// A pixel counts as inked above 200 and as clear below 30, which leaves room for antialiased
// edges.
TEST(Strokes, WidthCapsAndScaling) {
    struct Case {
        const char* name;
        double width_px;
        swf::CapStyle cap;
        double item_scale;
        bool non_scaling;
        std::vector<std::pair<QPoint, bool>> inked;
    } cases[] = {
        // A line from (10, 50.5) to (90, 50.5) in the shape's own pixels.
        {"6 px flat",
         6,
         swf::CapStyle::None,
         1,
         false,
         {{{50, 48}, true},
          {{50, 52}, true},
          {{50, 46}, false},
          {{50, 55}, false},
          {{92, 50}, false}}},
        {"6 px round caps",
         6,
         swf::CapStyle::Round,
         1,
         false,
         {{{92, 50}, true}, {{95, 50}, false}}},
        {"6 px square caps",
         6,
         swf::CapStyle::Square,
         1,
         false,
         {{{92, 48}, true}, {{95, 50}, false}}},
        {"hairline",
         0,
         swf::CapStyle::None,
         1,
         false,
         {{{50, 50}, true}, {{50, 48}, false}, {{50, 52}, false}}},
        {"2 px scaled by 3",
         2,
         swf::CapStyle::None,
         3,
         false,
         {{{150, 149}, true}, {{150, 153}, true}, {{150, 156}, false}}},
        {"2 px not scaled",
         2,
         swf::CapStyle::None,
         3,
         true,
         {{{150, 151}, true}, {{150, 149}, false}, {{150, 153}, false}}},
    };
    for (const Case& c : cases) {
        swf::LineStyle style = line_style(c.width_px, {0, 0, 0, 255});
        style.start_cap = style.end_cap = c.cap;
        // Both flags together stop the item's scale from widening the stroke.
        style.no_h_scale = style.no_v_scale = c.non_scaling;
        Dictionary d;
        d.add(1, tag(shape_tag(1, {}, {style}, Records().move(10, 50.5, 0, 0, 1).line(90, 50.5))));
        Renderer r;
        // The image grows with the item's scale so the scaled line stays inside it, for example
        // 300 px for a scale of 3.
        const int size = int(100 * c.item_scale);
        const QImage image = render(
            r, scene_of(size, size, {item(1, Affine{c.item_scale, 0, 0, c.item_scale, 0, 0})}), d);
        for (const auto& [point, expect_ink] : c.inked) {
            const int amount = ink(image, point.x(), point.y());
            if (expect_ink) {
                EXPECT_GT(amount, 200) << c.name << " at " << point.x() << "," << point.y();
            } else {
                EXPECT_LT(amount, 30) << c.name << " at " << point.x() << "," << point.y();
            }
        }
    }
}

// ---- stage, dirty rectangles ----

TEST(Stage, FitsTheTargetCentredAndKeepsOutsideContent) {
    // Item 2 lies at x -40..-10 px, left of the stage.
    Dictionary d;
    d.add(1, tag(rect_shape(1, 0, 0, 100, 100, kRedRgba)));
    d.add(2, tag(rect_shape(2, -40, 40, -10, 60, kBlueRgba)));  // left of the stage
    Scene scene = scene_of(100, 100, {item(1), item(2)});
    scene.background = {0, 255, 0, 255};
    Renderer r;
    // A 100×100 px stage in a 200×100 px target keeps scale 1 and is centred with 50 px on each
    // side. The stage's red square therefore spans x 50..150, and item 2 lands at x 10..40. The
    // background colour fills the whole target, not only the stage.
    const QImage image = render(r, scene, d, QSize(200, 100));
    EXPECT_TRUE(color_near(image.pixel(52, 50), kRed, 0));
    EXPECT_TRUE(color_near(image.pixel(147, 50), kRed, 0));
    EXPECT_TRUE(
        color_near(image.pixel(152, 50), QColor(0, 255, 0), 0));  // background beside the stage
    EXPECT_TRUE(color_near(image.pixel(25, 50), kBlue, 0));       // content outside the stage
    EXPECT_TRUE(color_near(image.pixel(25, 20), QColor(0, 255, 0), 0));

    // stage_transform maps twips to target pixels. 2000 twips, the stage's far corner, go to (150,
    // 100).
    const QTransform t = Renderer::stage_transform(QRectF(0, 0, 200, 100), scene.stage);
    EXPECT_EQ(t.map(QPointF(0, 0)), QPointF(50, 0));
    EXPECT_EQ(t.map(QPointF(2000, 2000)), QPointF(150, 100));
    // Taller than wide: the stage is centred vertically.
    EXPECT_EQ(
        Renderer::stage_transform(QRectF(0, 0, 50, 200), scene.stage).map(QPointF(2000, 2000)),
        QPointF(50, 125));
}

// A full red paint is followed by a blue scene redrawn only within the left half. The right half
// must keep the earlier red, showing nothing outside the dirty rectangle is repainted.
TEST(Stage, DirtyRedrawTouchesOnlyTheDirtyRectangle) {
    Dictionary d;
    d.add(1, tag(rect_shape(1, 0, 0, 100, 100, kRedRgba)));
    d.add(2, tag(rect_shape(2, 0, 0, 100, 100, kBlueRgba)));
    Renderer r;
    QImage image = render(r, scene_of(100, 100, {item(1)}), d);
    QPainter painter(&image);
    r.render(painter, QRectF(0, 0, 100, 100), scene_of(100, 100, {item(2)}), d,
             QRect(0, 0, 50, 100));
    painter.end();
    EXPECT_TRUE(color_near(image.pixel(25, 50), kBlue, 0));
    EXPECT_TRUE(color_near(image.pixel(75, 50), kRed, 0));
}

// device_rect gives the target-pixel bounds that an item's painting stays within. The full-image
// scan below checks every pixel outside it is still the white background.
TEST(Stage, DeviceRectCoversWhatAnItemPaints) {
    Dictionary d;
    swf::LineStyle outline = line_style(2, {0, 0, 0, 255});
    d.add(1, tag(shape_tag(1, {swf::FillStyle::solid(kRedRgba)}, {outline},
                           Records().rect(0, 0, 30, 40, 0, 1, 1))));
    Renderer r;
    const DrawItem placed = item(1, Affine{2, 0, 0, 2, 200, 400});  // scale 2, at (10, 20) px
    // A 100×100 target with a 2000-twip stage gives 1 px per stage pixel, the same as the 120 px
    // render below, whose stage origin also sits at the image origin.
    const QRect rect = r.device_rect(
        placed, d, Renderer::stage_transform(QRectF(0, 0, 100, 100), {0, 2000, 0, 2000}));
    // Shape 0..30 × 0..40 px plus 1 px of outline, doubled, at (10, 20); one pixel of slack.
    EXPECT_EQ(rect, QRect(QPoint(7, 17), QPoint(72, 102)));
    const QImage image = render(r, scene_of(120, 120, {placed}), d);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!rect.contains(x, y)) {
                ASSERT_EQ(image.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
            }
        }
    }
    // Markers and ids absent from the dictionary give an empty rectangle.
    EXPECT_TRUE(r.device_rect(marker(DrawItem::Kind::BeginMask), d, QTransform()).isEmpty());
    EXPECT_TRUE(r.device_rect(item(99), d, QTransform()).isEmpty());
}

TEST(Stage, ShapesOfManyContoursPaintTheSameWholeOrInParts) {
    // 36 rings (outer square with a hole) and a long hairline grid: enough contours to be
    // painted in parts; holes must stay holes and every ring and line must be there, in a full
    // paint and in a redraw of a small area.
    Records r;
    for (int row = 0; row < 6; ++row) {
        for (int col = 0; col < 6; ++col) {
            const double x = 10 + col * 30, y = 10 + row * 30;
            r.rect(x, y, x + 20, y + 20, 0, 1, 0);
            r.move(x + 5, y + 5, 1, 0)
                .line(x + 15, y + 5)
                .line(x + 15, y + 15)
                .line(x + 5, y + 15)
                .line(x + 5, y + 5);
        }
    }
    // Lines run at y 7.5 + 15i, so the 14th is at y 202.5, outside the 200 px image. The check
    // skips it because its point is outside the area.
    for (int i = 0; i < 14; ++i) r.move(5, 7.5 + i * 15, 0, 0, 1).line(195, 7.5 + i * 15);
    Dictionary d;
    d.add(1, tag(shape_tag(1, {swf::FillStyle::solid(kRedRgba)}, {line_style(0, {0, 0, 255, 255})},
                           r)));
    // Ring points sit in the ring's left band at x 12 and hole points at the ring's centre. Line
    // points use x 7, left of every ring. Each point is checked only when it lies inside the
    // painted area.
    auto check = [&](const QImage& image, QRect area, const char* how) {
        for (int row = 0; row < 6; ++row) {
            for (int col = 0; col < 6; ++col) {
                const QPoint ring(12 + col * 30, 20 + row * 30), hole(20 + col * 30, 20 + row * 30);
                if (area.contains(ring)) {
                    EXPECT_TRUE(color_near(image.pixel(ring), kRed, 2))
                        << how << " ring " << row << "," << col;
                }
                if (area.contains(hole)) {
                    EXPECT_TRUE(color_near(image.pixel(hole), kWhite, 2))
                        << how << " hole " << row << "," << col;
                }
            }
        }
        for (int i = 0; i < 14; ++i) {
            const QPoint on_line(7, 7 + i * 15);
            if (area.contains(on_line)) {
                // Blue much stronger than red tells the blue hairline apart from the red fill and
                // the white background.
                EXPECT_GT(qBlue(image.pixel(on_line)) - qRed(image.pixel(on_line)), 150)
                    << how << " line " << i;
            }
        }
    };
    Renderer r1;
    check(render(r1, scene_of(200, 200, {item(1)}), d), QRect(0, 0, 200, 200), "whole");
    // The image is freshly white, so in the dirty pass only the 70..109 px square is tested.
    // Within it are the rings at (72, 80) and (102, 80) and the hole at (80, 80); no line point
    // falls inside.
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    const QRect dirty(70, 70, 40, 40);
    QPainter painter(&image);
    r1.render(painter, QRectF(0, 0, 200, 200), scene_of(200, 200, {item(1)}), d, dirty);
    painter.end();
    check(image, dirty, "dirty");
}

// ---- texts ----

TEST(Texts, StaticTextDrawsEmbeddedGlyphsAtTheirAdvances) {
    Dictionary d;
    swf::DefineFont font;
    font.version = 3;
    font.id = 2;
    swf::Glyph half_em;  // covers x 0..½ em, y -1 em..0 (above the baseline)
    // Glyph units are 1024 to the em, so this rectangle is half an em wide and one em tall above
    // the baseline.
    half_em.records = Records().rect(0, -1024, 512, 0, 0, 1).done();
    font.glyphs = {half_em};
    d.add(2, tag(font));
    swf::DefineText text;
    text.id = 4;
    swf::TextRecord record;
    record.font_id = 2;
    record.text_height = 400;  // 20 px: glyphs 10 px wide, 20 px tall
    record.color = swf::Rgba{0, 160, 0, 255};
    // The offsets are in twips: 10 px across and a baseline at 30 px. Each glyph advances 300
    // twips, or 15 px. The glyphs therefore cover x 10..20 and 25..35, with y 10..30, leaving a
    // gap around x 22.
    record.x_offset = 200;
    record.y_offset = 600;
    record.glyphs = {{0, 300}, {0, 300}};
    text.records = {record};
    d.add(4, tag(text));
    Renderer r;
    const QImage image = render(r, scene_of(60, 40, {item(4)}), d);
    EXPECT_TRUE(color_near(image.pixel(15, 20), kGreen, 2));
    EXPECT_TRUE(color_near(image.pixel(22, 20), kWhite, 2));
    EXPECT_TRUE(color_near(image.pixel(30, 20), kGreen, 2));
    EXPECT_TRUE(color_near(image.pixel(30, 32), kWhite, 2));  // below the baseline
}

// The x range of the inked pixels of a row band, or {-1, -1} when there are none.
std::pair<int, int> inked_columns(const QImage& image, int y0, int y1) {
    // Columns are scanned left to right, and each stops at its first pixel darker than gray 160,
    // with y1 exclusive. Only the leftmost and rightmost such columns are kept.
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = y0; y < y1; ++y) {
            if (qGray(image.pixel(x, y)) < 160) {
                if (first < 0) first = x;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

TEST(Texts, EditTextShowsItsCurrentTextInADeviceFontAligned) {
    // This text is drawn in a system font rather than embedded glyphs, and fonts need the GUI
    // application.
    ensure_gui_application();
    Dictionary d;
    swf::DefineFont device;
    device.id = 22;
    device.name = "宋体";
    d.add(22, tag(device));
    auto field_with = [&](std::uint8_t align) {
        swf::DefineEditText field;
        field.id = 23;
        // The field's font height is 240 twips, or 12 px. The placement below moves the field down
        // 40 twips, or 2 px, so its box spans about 0..202 by 0..30 px.
        field.bounds = {-40, 4000, -40, 560};  // -2..200 × -2..28 px
        field.font_id = 22;
        field.font_height = 240;
        field.text_color = swf::Rgba{0, 0, 0, 255};
        field.layout = swf::DefineEditText::Layout{align, 0, 0, 0, 0};
        field.read_only = field.no_select = true;
        return field;
    };
    struct Case {
        std::uint8_t align;
        std::string text;
        int min_first, max_last;  // where the ink may lie
    } cases[] = {
        {0, "100%", 0, 60}, {1, "100%", 140, 200}, {2, "100%", 60, 140},
        {0, "\r", -1, -1},  {0, "加载中", 0, 60},
    };
    for (const Case& c : cases) {
        // Id 23 is added again each case, with that case's alignment.
        d.add(23, tag(field_with(c.align)));
        DrawItem placed = item(23, Affine{1, 0, 0, 1, 0, 40});
        // The item's text, not a text stored in the field, is what is shown.
        placed.text = c.text;
        Renderer r;
        const QImage image = render(r, scene_of(200, 40, {placed}), d);
        const auto [first, last] = inked_columns(image, 0, 40);
        if (c.min_first < 0) {
            EXPECT_EQ(first, -1) << "nothing to show for an empty line";
            continue;
        }
        ASSERT_GE(first, 0) << c.text << " align " << int(c.align) << " shows nothing";
        EXPECT_GE(first, c.min_first) << c.text << " align " << int(c.align);
        EXPECT_LE(last, c.max_last) << c.text << " align " << int(c.align);
    }
    // Both the named font and the generic "_sans" name resolve to specific installed family names.
    EXPECT_EQ(device_font_family("宋体"), "Noto Serif CJK SC");
    EXPECT_EQ(device_font_family("_sans"), "Noto Sans CJK SC");
}

}  // namespace
}  // namespace player
