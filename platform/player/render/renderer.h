// Draws a movie's picture (player::Scene) with its characters (player::Dictionary) onto a
// QPainter: the stage fitted into a target rectangle keeping its aspect ratio, centred, with what
// lies outside the stage still drawn; antialiased shapes, gradients, bitmaps, strokes, colour
// transforms, morph shapes, masks, static texts with embedded glyphs and edit texts in a system
// font. Paths, brushes and images are prepared once per character and kept; a shape placed the
// same way on several frames is painted once into a picture that later frames copy.
#pragma once

#include <QPainter>
#include <QRect>
#include <QTransform>
#include <vector>

#include "platform/player/render/bitmap_cache.h"
#include "platform/player/render/raster_cache.h"
#include "platform/player/render/text_painter.h"
#include "platform/player/scene/dictionary.h"
#include "platform/player/scene/geometry_cache.h"
#include "platform/player/scene/scene.h"

namespace player {

class Renderer {
  public:
    Renderer() : text_(geometry_) {}

    // Paints the background colour over `target` and every item of `scene` on top.
    void render(QPainter& painter, const QRectF& target, const Scene& scene,
                const Dictionary& dictionary);

    // The same limited to `dirty` (device pixels): the painter is clipped to it and items that
    // do not touch it are skipped.
    void render(QPainter& painter, const QRectF& target, const Scene& scene,
                const Dictionary& dictionary, const QRect& dirty);

    // Stage twips to device pixels for a target rectangle: uniform scale, centred.
    static QTransform stage_transform(const QRectF& target, const swf::Rect& stage);

    // The device pixels an item may touch (antialiasing and hairlines included), given the stage
    // transform; empty for mask markers and characters that draw nothing.
    QRect device_rect(const DrawItem& item, const Dictionary& dictionary,
                      const QTransform& stage_to_device);

    GeometryCache& geometry() { return geometry_; }
    BitmapCache& bitmaps() { return bitmaps_; }
    RasterCache& pictures() { return pictures_; }

    // Forgets every prepared character (after loading another movie).
    void clear_caches();

  private:
    void render_items(QPainter& painter, const QTransform& view, const Scene& scene,
                      const Dictionary& dictionary, const QRect* dirty);
    // `visible`: the device pixels being painted; parts of a shape outside them are skipped.
    // `device_area`: all pixels of the painter's device.
    void draw_character(QPainter& painter, const QTransform& view, const DrawItem& item,
                        const Dictionary& dictionary, const QRect& visible,
                        const QRect& device_area);
    // Copies the shape's kept picture, making it first when the placement was seen before;
    // false when the shape is to be painted directly instead.
    bool draw_picture(QPainter& painter, const QTransform& world, double view_scale,
                      const ShapeGeometry& shape, const ColorXform& xform,
                      const Dictionary& dictionary, const QRect& device_area);
    void draw_shape(QPainter& painter, const QTransform& world, double view_scale,
                    const ShapeGeometry& shape, const ColorXform& xform,
                    const Dictionary& dictionary, const QRect& visible);
    // The area the item covers, in device coordinates, for use as a mask.
    QPainterPath mask_area(const QTransform& view, const DrawItem& item,
                           const Dictionary& dictionary);

    GeometryCache geometry_;
    BitmapCache bitmaps_;
    RasterCache pictures_;
    TextPainter text_;
};

}  // namespace player
