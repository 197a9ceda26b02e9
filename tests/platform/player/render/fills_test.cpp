// Pixels of solid, gradient and bitmap fills and of colour transforms.
#include <cmath>
#include <vector>

#include "tests/platform/player/render/render_fixture.h"

namespace player {
namespace {

using namespace player::testing;

const QColor kRed(255, 0, 0), kBlue(0, 0, 255), kWhite(255, 255, 255), kBlack(0, 0, 0);

// Blends each channel in sRGB code values and rounds, always giving an opaque colour. For example,
// red to blue at t 0.505 gives (126, 0, 129).
QColor mix(const QColor& a, const QColor& b, double t) {
    return QColor(int(std::lround(a.red() + (b.red() - a.red()) * t)),
                  int(std::lround(a.green() + (b.green() - a.green()) * t)),
                  int(std::lround(a.blue() + (b.blue() - a.blue()) * t)));
}

// Stop ratios 0 and 255 put from and to at the two ends of the gradient square.
swf::Gradient two_stops(swf::Rgba from, swf::Rgba to, swf::Matrix matrix) {
    swf::Gradient g;
    g.matrix = matrix;
    g.stops = {{0, from}, {255, to}};
    return g;
}

swf::FillStyle gradient_fill(swf::FillKind kind, swf::Gradient g) {
    swf::FillStyle f;
    f.kind = kind;
    f.gradient = std::move(g);
    return f;
}

// The gradient square (32768 twips wide) squeezed onto `width_px`, centred at `centre_px`.
swf::Matrix square_onto(double width_px, double centre_x_px, double centre_y_px) {
    // The scale turns 32768 twips into width_px × 20 twips. For a width of 100 that is 2000 /
    // 32768 ≈ 0.061, and the square then spans 100 px around the centre.
    const double scale = width_px * 20 / 32768.0;
    return swf::Matrix::scaled(scale, scale, swf::twips_from_px(centre_x_px),
                               swf::twips_from_px(centre_y_px));
}

// Draws a width × height rectangle filled with fill as shape 1, places it once under color, and
// renders a scene of that same size.
QImage draw_fill(const swf::FillStyle& fill, int width, int height, ColorXform color = {}) {
    Dictionary d;
    d.add(1, tag(shape_tag(1, {fill}, {}, Records().rect(0, 0, width, height, 0, 1, 0))));
    Renderer r;
    return render(r, scene_of(width, height, {item(1, {}, color)}), d);
}

TEST(Fills, LinearGradientRunsAcrossTheMappedSquare) {
    const QImage image = draw_fill(
        gradient_fill(swf::FillKind::LinearGradient,
                      two_stops({255, 0, 0, 255}, {0, 0, 255, 255}, square_onto(100, 50, 5))),
        100, 10);
    // The centre of column x lies at x + 0.5. For example, column 50 is 0.505 of the way along,
    // which gives (126, 0, 129).
    for (int x : {0, 10, 25, 50, 75, 99}) {
        EXPECT_TRUE(color_near(image.pixel(x, 5), mix(kRed, kBlue, (x + 0.5) / 100))) << "x " << x;
    }
}

TEST(Fills, SpreadModesContinueBeyondTheSquare) {
    // The square covers x 0..50 of a 100 px rectangle; beyond it each mode continues its way.
    struct Case {
        swf::SpreadMode mode;
        double (*position)(double x);  // gradient position 0..1 at stage x
    } cases[] = {
        {swf::SpreadMode::Pad, [](double x) { return std::min(x / 50, 1.0); }},
        {swf::SpreadMode::Reflect, [](double x) { return x <= 50 ? x / 50 : 2 - x / 50; }},
        {swf::SpreadMode::Repeat, [](double x) { return std::fmod(x / 50, 1.0); }},
    };
    for (const Case& c : cases) {
        // The square covers stage x 0..50, so samples at 60, 75 and 90 depend only on the spread
        // mode. At x 75.5 the position is 1.51, which gives 1 for Pad, 0.49 for Reflect and 0.51
        // for Repeat.
        swf::Gradient g = two_stops({255, 0, 0, 255}, {0, 0, 255, 255}, square_onto(50, 25, 5));
        g.spread = c.mode;
        const QImage image = draw_fill(gradient_fill(swf::FillKind::LinearGradient, g), 100, 10);
        for (int x : {20, 60, 75, 90}) {
            EXPECT_TRUE(color_near(image.pixel(x, 5), mix(kRed, kBlue, c.position(x + 0.5)), 4))
                << "mode " << int(c.mode) << " x " << x;
        }
    }
}

TEST(Fills, RadialGradientGrowsFromTheCentreOrTheFocalPoint) {
    // The square fills the 100 × 100 stage centred at (50, 50), so the circle's radius is 50 px.
    // Points 25 px from the centre, such as (75, 50) and (50, 25), are half way from white to
    // black.
    swf::Gradient g = two_stops({255, 255, 255, 255}, {0, 0, 0, 255}, square_onto(100, 50, 50));
    const QImage plain = draw_fill(gradient_fill(swf::FillKind::RadialGradient, g), 100, 100);
    EXPECT_TRUE(color_near(plain.pixel(50, 50), kWhite, 6));
    EXPECT_TRUE(color_near(plain.pixel(75, 50), mix(kWhite, kBlack, 0.5), 6));
    EXPECT_TRUE(color_near(plain.pixel(50, 25), mix(kWhite, kBlack, 0.5), 6));
    EXPECT_TRUE(color_near(plain.pixel(2, 2), kBlack, 2));  // beyond the circle: padded

    // A focal point of 0.5 moves the first stop half the radius along x, to (75, 50).
    g.focal_point = swf::Fixed8::from(0.5);
    const QImage focal = draw_fill(gradient_fill(swf::FillKind::FocalRadialGradient, g), 100, 100);
    EXPECT_TRUE(
        color_near(focal.pixel(75, 50), kWhite, 8));  // the focal point takes the first stop
    // With the focal point moved, the centre lies between it and the circle's edge, so it is
    // darker than the first stop.
    EXPECT_LT(qRed(focal.pixel(50, 50)), 200);
    EXPECT_TRUE(color_near(focal.pixel(2, 2), kBlack, 2));
}

TEST(Fills, LinearRgbInterpolationBrightensTheMiddle) {
    swf::Gradient g = two_stops({0, 0, 0, 255}, {255, 255, 255, 255}, square_onto(100, 50, 5));
    const QImage normal = draw_fill(gradient_fill(swf::FillKind::LinearGradient, g), 100, 10);
    g.interpolation = swf::InterpolationMode::Linear;
    const QImage linear = draw_fill(gradient_fill(swf::FillKind::LinearGradient, g), 100, 10);
    // Half-way in light is sRGB 188, half-way in sRGB codes is 128.
    EXPECT_NEAR(qGreen(normal.pixel(50, 5)), 128, 4);
    EXPECT_NEAR(qGreen(linear.pixel(50, 5)), 188, 5);
    // In linear mode the two ends still match the stops.
    EXPECT_TRUE(color_near(linear.pixel(0, 5), kBlack, 4));
    EXPECT_TRUE(color_near(linear.pixel(99, 5), kWhite, 4));
}

TEST(Fills, ColourTransformsMultiplyAndAddIncludingAlpha) {
    struct Case {
        ColorXform xform;
        QColor expected;  // red drawn over white
    } cases[] = {
        {ColorXform{}, kRed},
        {ColorXform{{0.5f, 1, 1, 1}, {0, 100, 0, 0}}, QColor(128, 100, 0)},
        {ColorXform{{1, 1, 1, 0.5f}, {0, 0, 0, 0}}, QColor(255, 128, 128)},
        {ColorXform{{0, 0, 0, 1}, {0, 0, 255, 0}}, kBlue},
        {ColorXform{{1, 1, 1, 1}, {0, 0, 0, -255}}, kWhite},  // fully transparent
    };
    // Each channel, alpha included, becomes colour × mult + add before it is blended over white. A
    // red mult of 0.5 with a green add of 100 gives (128, 100, 0). An alpha mult of 0.5 gives
    // (255, 128, 128). An alpha add of −255 leaves only white.
    for (const Case& c : cases) {
        const QImage image = draw_fill(swf::FillStyle::solid({255, 0, 0, 255}), 10, 10, c.xform);
        EXPECT_TRUE(color_near(image.pixel(5, 5), c.expected, 2))
            << "mult " << c.xform.mult[0] << " add " << c.xform.add[1] << " alpha "
            << c.xform.mult[3];
    }
    // Gradient stops take the transform as well.
    const QImage tinted = draw_fill(
        gradient_fill(swf::FillKind::LinearGradient,
                      two_stops({255, 0, 0, 255}, {255, 0, 0, 255}, square_onto(10, 5, 5))),
        10, 10, ColorXform{{0, 1, 1, 1}, {0, 255, 0, 0}});
    // Both stops are red, and the transform (red mult 0, green add 255) turns each stop green, so
    // the whole gradient comes out (0, 255, 0).
    EXPECT_TRUE(color_near(tinted.pixel(5, 5), QColor(0, 255, 0), 2));
}

// ---- bitmaps ----

TEST(Fills, BitmapFillsClipOrRepeatThroughTheirMatrix) {
    const QColor kGreen(0, 255, 0), kYellow(255, 255, 0);
    struct Case {
        swf::FillKind kind;
        int x, y;
        QColor expected;
        int tolerance = 4;
    } cases[] = {
        // Each image pixel covers 10×10 stage pixels from (10, 10) on.
        {swf::FillKind::NonSmoothedClippedBitmap, 15, 15, kRed},
        {swf::FillKind::NonSmoothedClippedBitmap, 25, 15, kGreen},
        {swf::FillKind::NonSmoothedClippedBitmap, 15, 25, kBlue},
        {swf::FillKind::NonSmoothedClippedBitmap, 25, 25, kYellow},
        {swf::FillKind::NonSmoothedClippedBitmap, 45, 15, kWhite},  // beyond the image
        {swf::FillKind::NonSmoothedClippedBitmap, 5, 5, kWhite},
        {swf::FillKind::NonSmoothedRepeatingBitmap, 45, 15, kGreen},
        {swf::FillKind::NonSmoothedRepeatingBitmap, 35, 35, kRed},
        {swf::FillKind::NonSmoothedRepeatingBitmap, 5, 5, kYellow},
        // Smoothing blends neighbours: x 19.5 lies 0.45 of the way from red's centre to green's.
        {swf::FillKind::ClippedBitmap, 19, 15, mix(kRed, kGreen, 0.45), 20},
        {swf::FillKind::NonSmoothedClippedBitmap, 19, 15, kRed},
    };
    // The matrix puts the 2 × 2 image at stage 10..30. Repeating kinds tile it every 20 px: (45,
    // 15) falls in column 3, which tiles to green, and (5, 5) falls in column −1 and row −1, which
    // tile to yellow.
    for (const Case& c : cases) {
        Dictionary d;
        d.add(9, tag(four_colours()));
        swf::FillStyle fill;
        fill.kind = c.kind;
        fill.bitmap_id = 9;
        fill.bitmap_matrix = swf::Matrix::scaled(200, 200, 200, 200);  // 20 twips per pixel × 10
        d.add(1, tag(shape_tag(1, {fill}, {}, Records().rect(0, 0, 60, 60, 0, 1, 0))));
        Renderer r;
        const QImage image = render(r, scene_of(60, 60, {item(1)}), d);
        EXPECT_TRUE(color_near(image.pixel(c.x, c.y), c.expected, c.tolerance))
            << "kind " << int(c.kind) << " at " << c.x << "," << c.y;
    }
}

TEST(Fills, MissingOrBrokenBitmapsPaintNothingAndSayWhy) {
    swf::DefineBitsLossless broken = four_colours();
    // Cutting the compressed data to 4 bytes makes bitmap 9 impossible to decode.
    broken.zlib_data.resize(4);
    Dictionary d;
    d.add(9, tag(broken));
    swf::FillStyle fill;
    fill.kind = swf::FillKind::RepeatingBitmap;
    fill.bitmap_id = 9;
    d.add(1, tag(shape_tag(1, {fill}, {}, Records().rect(0, 0, 20, 20, 0, 1, 0))));
    fill.bitmap_id = 77;  // never defined
    d.add(2, tag(shape_tag(2, {fill}, {}, Records().rect(0, 0, 20, 20, 0, 1, 0))));
    Renderer r;
    const QImage image = render(r, scene_of(20, 20, {item(1), item(2)}), d);
    // A tolerance of 0 means neither shape may paint anything over the white background.
    EXPECT_TRUE(color_near(image.pixel(10, 10), kWhite, 0));
    // Only the broken bitmap is reported, as one entry naming id 9. The undefined id 77 adds no
    // entry.
    ASSERT_EQ(r.bitmaps().problems().size(), 1u);
    EXPECT_NE(r.bitmaps().problems()[0].find("id 9"), std::string::npos);
}

}  // namespace
}  // namespace player
