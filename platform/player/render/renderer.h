// Draws a movie's picture (player::Scene) with its characters (player::Dictionary) onto a
// QPainter: the stage fitted into a target rectangle keeping its aspect ratio, centred, with what
// lies outside the stage still drawn; antialiased shapes, gradients, bitmaps, strokes, colour
// transforms, morph shapes, masks, static texts with embedded glyphs and edit texts in a system
// font. Paths, brushes and images are prepared once per character and kept. On a raster device,
// each shape is painted into a picture of its own, kept for as long as its placement and colour
// stay the same, and copied onto the device; the new pictures of a frame are painted on all the
// threads of Qt's pool.
#pragma once

#include <QPainter>
#include <QRect>
#include <QTransform>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "platform/player/render/bitmap_cache.h"
#include "platform/player/render/raster_cache.h"
#include "platform/player/render/text_painter.h"
#include "platform/player/scene/dictionary.h"
#include "platform/player/scene/geometry_cache.h"
#include "platform/player/scene/scene.h"

namespace player {

struct PreparedFill;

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

    // Prepares the paths and brushes of every shape the dictionary holds now, so that the first
    // frame showing them only paints. Meant for idle time after a movie loads.
    void prepare_shapes(const Dictionary& dictionary);

    // Paints the pictures that drawing `scene` into `target` would use, on a raster device of
    // `device_size` (painter units) with `pixels_per_unit` device pixels per unit, and keeps them,
    // so that a frame showing that scene later only copies them. Meant for idle time.
    void prepare_pictures(const QRectF& target, const QSize& device_size, double pixels_per_unit,
                          const Scene& scene, const Dictionary& dictionary);

    // While the device changes size: a frame that would paint new pictures shows the frame of
    // the last settled size (the grid last prepared or shown without stand-ins) scaled instead,
    // a moment's blur in place of a cold frame. prepare_pictures() at the new size then makes
    // the next frame sharp. Off by default.
    void set_stand_ins(bool allowed) { stand_ins_allowed_ = allowed; }
    // Whether the last frame was such a scaled stand-in.
    bool showed_stand_ins() const { return showed_stand_ins_; }

    // How many threads paint a frame's new pictures; 0 (the default) uses every thread of Qt's
    // pool.
    void set_painting_threads(int threads) { painting_threads_ = threads; }

    GeometryCache& geometry() { return geometry_; }
    const GeometryCache& geometry() const { return geometry_; }
    BitmapCache& bitmaps() { return bitmaps_; }
    RasterCache& pictures() { return pictures_; }
    const RasterCache& pictures() const { return pictures_; }

    // Forgets every prepared character (after loading another movie).
    void clear_caches();

  private:
    // Where pictures land: the stage-to-painter transform, the device's area in painter units,
    // and device pixels per painter unit (1 to 4, whole or not).
    struct PixelGrid {
        QTransform view;
        QRect device_area;
        double ratio = 1;
        QRect device_pixels;

        PixelGrid(const QTransform& view, const QRect& device_area, double ratio);
        QTransform view_pixels() const;
        bool operator==(const PixelGrid& other) const;
    };

    void render_frame(QPainter& painter, const QRectF& target, const Scene& scene,
                      const Dictionary& dictionary, const QRect* dirty);
    // `device_area`: the device in painter units.
    void render_items(QPainter& painter, const QTransform& view, const QRect& device_area,
                      const Scene& scene, const Dictionary& dictionary, const QRect* dirty);
    // The scene drawn on the settled grid into an image of its own, scaled onto `grid` where
    // `visible` (painter units) shows it.
    void draw_stand_in(QPainter& painter, const PixelGrid& grid, const QRect& visible,
                       const Scene& scene, const Dictionary& dictionary);
    // `visible`: the device pixels being painted; parts of a shape outside them are skipped.
    void draw_character(QPainter& painter, const QTransform& view, const DrawItem& item,
                        const Dictionary& dictionary, const QRect& visible);
    void draw_shape(QPainter& painter, const QTransform& world, double view_scale,
                    const ShapeGeometry& shape, const ColorXform& xform,
                    const Dictionary& dictionary, const QRect& visible);

    // A shape item's picture on a grid: the shape-to-painter and shape-to-device-pixel
    // transforms and the device pixels the picture covers (empty when none).
    struct Spot {
        QTransform world;
        QTransform world_pixels;
        QRect area;
    };
    // Nothing for a placement that maps the shape to no finite place.
    static std::optional<Spot> spot_of(const DrawItem& item, const ShapeGeometry& shape,
                                       const PixelGrid& grid);

    // A shape item drawn from a picture: where the picture goes on the device (empty when
    // nothing of the shape lands there) and the picture itself.
    struct Placed {
        bool from_picture = false;
        QRect area;
        QImage picture;
    };
    // A picture to paint: for which item, of which shape, at what shape-to-painter transform.
    struct ToMake {
        std::size_t item;
        const ShapeGeometry* shape;
        QTransform world;
        RasterCache::Key key;
    };
    // For every item of `scene` that is painted: its kept picture, or in `to_make` when none is
    // kept; items that are not shapes, or whose picture would not fit, are left to paint in
    // place.
    std::vector<Placed> place_pictures(const PixelGrid& grid, const Scene& scene,
                                       const Dictionary& dictionary, const QRect* dirty,
                                       std::vector<ToMake>& to_make);
    // Paints and keeps the pictures of `to_make` on all the pool's threads.
    void make_pictures(const PixelGrid& grid, const Scene& scene, const Dictionary& dictionary,
                       std::span<const ToMake> to_make, std::vector<Placed>& placed);
    // What painting `fill` needs, made on first use: its brush under no colour transform, and a
    // clipped bitmap's chunks cut to the bitmap. Safe while other threads paint other shapes.
    void ready_fill(PreparedFill& fill, const Dictionary& dictionary);
    // A brush under a colour transform, safe to make while other threads paint.
    std::optional<QBrush> transformed_brush(const swf::FillStyle& style, const ColorXform& xform,
                                            const Dictionary& dictionary);
    // The area the item covers, in device coordinates, for use as a mask.
    QPainterPath mask_area(const QTransform& view, const DrawItem& item,
                           const Dictionary& dictionary);

    GeometryCache geometry_;
    BitmapCache bitmaps_;
    std::mutex bitmaps_lock_;  // pictures are painted on several threads; the bitmaps are shared
    RasterCache pictures_;
    TextPainter text_;
    int painting_threads_ = 0;
    bool stand_ins_allowed_ = false;
    bool showed_stand_ins_ = false;
    std::optional<PixelGrid> settled_grid_;  // last prepared or shown without stand-ins
    QImage stand_in_frame_;                  // kept while stand-ins show, for the next one
};

}  // namespace player
