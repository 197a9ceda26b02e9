// Test helper: one-character movies drawn into small images at one image pixel per stage pixel.
#pragma once

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <memory>
#include <vector>

#include <zlib.h>

#include "platform/player/render/renderer.h"
#include "tests/platform/player/support/shape_records.h"

namespace player::testing {

// Fonts need a GUI application; the offscreen platform serves.
inline void ensure_gui_application() {
    // QGuiApplication keeps references to argc and argv for its whole life, so they and the
    // application itself are statics that outlive this call. An application that already exists is
    // reused rather than doubled.
    if (QGuiApplication::instance()) return;
    static int argc = 1;
    static char name[] = "player_render_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

// Wraps any value that swf::Tag can be built from in a shared, read-only tag, the form
// Dictionary::add takes.
inline std::shared_ptr<const swf::Tag> tag(auto value) {
    return std::make_shared<swf::Tag>(std::move(value));
}

// Always version 4. The records builder is finished with done(), so it must hold complete edges
// before the call.
inline swf::DefineShape shape_tag(swf::CharacterId id, std::vector<swf::FillStyle> fills,
                                  std::vector<swf::LineStyle> lines, const Records& records) {
    swf::DefineShape s;
    s.version = 4;
    s.id = id;
    s.shape = {std::move(fills), std::move(lines), records.done()};
    return s;
}

// Ratio only matters for morph shapes: 0 is the start shape and 65535 the end shape, as the morph
// test traces.
inline DrawItem item(swf::CharacterId id, Affine transform = {}, ColorXform color = {},
                     std::uint16_t ratio = 0) {
    DrawItem d;
    d.character = id;
    d.transform = transform;
    d.color = color;
    d.ratio = ratio;
    return d;
}
// Only the kind is set, so a marker carries no character and paints nothing of its own.
inline DrawItem marker(DrawItem::Kind kind) {
    DrawItem d;
    d.kind = kind;
    return d;
}

// A stage of width × height px with a white background.
inline Scene scene_of(int width, int height, std::vector<DrawItem> items) {
    // twips_from_px gives 20 twips per pixel, so a 100 px stage spans 0..2000 twips, matching the
    // stage_transform checks in the scene tests.
    Scene s;
    s.background = {255, 255, 255, 255};
    s.stage = {0, swf::twips_from_px(width), 0, swf::twips_from_px(height)};
    s.items = std::move(items);
    return s;
}

// compressBound gives the worst-case output length. compress2 at level 9 writes the actual length
// back into size, and the vector is then cut to it.
inline std::vector<unsigned char> compress(const std::vector<unsigned char>& raw) {
    uLongf size = compressBound(uLong(raw.size()));
    std::vector<unsigned char> out(size);
    compress2(out.data(), &size, raw.data(), uLong(raw.size()), 9);
    out.resize(size);
    return out;
}

// A disc 80 px across with a radial gradient and a hairline round it.
inline swf::DefineShape gradient_disc(swf::CharacterId id) {
    swf::FillStyle fill;
    fill.kind = swf::FillKind::RadialGradient;
    // The scale is applied to the gradient's own coordinate square, and the translation puts its
    // centre at (50, 50) px, the middle of the disc.
    fill.gradient.matrix = swf::Matrix::scaled(40 * 20 / 32768.0, 40 * 20 / 32768.0,
                                               swf::twips_from_px(50), swf::twips_from_px(50));
    fill.gradient.stops = {{0, {255, 255, 0, 255}}, {255, {0, 0, 255, 128}}};
    Records r;
    // Four quadratic curves whose control points are the corners of the 10..90 px square, starting
    // and ending at the rightmost point (90, 50), make the closed round outline.
    r.move(90, 50, 0, 1, 1)
        .curve(90, 90, 50, 90)
        .curve(10, 90, 10, 50)
        .curve(10, 10, 50, 10)
        .curve(90, 10, 90, 50);
    return shape_tag(id, {fill}, {line_style(0.5, {0, 0, 0, 255})}, r);
}

// A bitmap of id 9, 2×2 opaque: red, green / blue, yellow (premultiplied ARGB rows).
inline swf::DefineBitsLossless four_colours() {
    swf::DefineBitsLossless b;
    b.version = 2;
    b.id = 9;
    // Format 5 is the 32-bit form, so each pixel is four bytes with alpha first; the sixteen bytes
    // below are the four pixels row by row.
    b.format = 5;
    b.width = b.height = 2;
    b.zlib_data = compress({255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 0});
    return b;
}

inline QImage render(Renderer& renderer, const Scene& scene, const Dictionary& dictionary,
                     QSize size = {}) {
    // With no size given, the image is the stage's size in pixels, read from x_max and y_max
    // alone, which assumes the stage starts at 0 as scene_of makes it.
    if (size.isEmpty())
        size = QSize(int(swf::px_from_twips(scene.stage.x_max)),
                     int(swf::px_from_twips(scene.stage.y_max)));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // Magenta is a colour no test draws, so any pixel the renderer leaves untouched stands out in
    // an assertion.
    image.fill(Qt::magenta);
    QPainter painter(&image);
    renderer.render(painter, QRectF(QPointF(0, 0), QSizeF(size)), scene, dictionary);
    // The painter is ended before the image is returned so that all drawing has reached it.
    painter.end();
    return image;
}

// Channel-wise closeness with a tolerance, reported with both colours.
inline ::testing::AssertionResult color_near(QRgb actual, QColor expected, int tolerance = 3) {
    // The largest difference over the four channels decides the result, so one channel out by more
    // than the tolerance fails even if the others match exactly.
    const int d = std::max(
        {std::abs(qRed(actual) - expected.red()), std::abs(qGreen(actual) - expected.green()),
         std::abs(qBlue(actual) - expected.blue()), std::abs(qAlpha(actual) - expected.alpha())});
    if (d <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got rgba(" << qRed(actual) << "," << qGreen(actual) << "," << qBlue(actual) << ","
           << qAlpha(actual) << ") expected rgba(" << expected.red() << "," << expected.green()
           << "," << expected.blue() << "," << expected.alpha() << ")";
}

}  // namespace player::testing
