// The scene renderer.
#include "platform/player/render/renderer.h"

#include <QPaintEngine>
#include <QPainterPathStroker>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <mutex>

#include "platform/player/render/brushes.h"
#include "platform/player/render/color.h"
#include "platform/player/render/parallel_painting.h"
#include "platform/player/render/prepared_shape.h"

namespace player {
namespace {

// Box keeps minimum and maximum corners; QRectF wants a corner and extents.
QRectF rect_of(const Box& box) {
    return QRectF(box.x_min, box.y_min, box.x_max - box.x_min, box.y_max - box.y_min);
}

// Any cap other than None or Square paints round.
Qt::PenCapStyle cap_of(swf::CapStyle cap) {
    switch (cap) {
        case swf::CapStyle::None:
            return Qt::FlatCap;
        case swf::CapStyle::Square:
            return Qt::SquareCap;
        default:
            return Qt::RoundCap;
    }
}

// Any join other than Bevel or Miter paints round.
Qt::PenJoinStyle join_of(swf::JoinStyle join) {
    switch (join) {
        case swf::JoinStyle::Bevel:
            return Qt::BevelJoin;
        case swf::JoinStyle::Miter:
            return Qt::MiterJoin;
        default:
            return Qt::RoundJoin;
    }
}

// Strokes up to this many device pixels wide are drawn as one-pixel hairlines: the same look
// at a fraction of the cost of filling a stroke's outline.
constexpr double kHairlineUpTo = 1.5;

// Device pixels per unit of `m` (the geometric mean of its axis scales).
double scale_of(const QTransform& m) {
    // The absolute value keeps mirrored transforms positive. Example: scaling x by 2 and y by 0.5
    // gives determinant 1, so 1 pixel per unit; a uniform scale of 3 gives 3.
    return std::sqrt(std::abs(m.determinant()));
}

// Device pixel ratios at which pictures are kept (beyond 4 they would grow too large).
bool keeps_pictures_at(double pixels_per_unit) {
    return pixels_per_unit >= 1 && pixels_per_unit <= 4;
}

// The device pixels per painter unit when a picture drawn at whole device pixels lands exactly
// as painting in place would: a raster device (at any pixel ratio from 1 to 4), a fully opaque
// painter, plain source-over; 0 otherwise.
double picture_scale(const QPainter& painter) {
    // Each failing condition returns 0, which callers read as false and so paint every shape in
    // place.
    const QPaintDevice* device = painter.device();
    if (device == nullptr || painter.paintEngine() == nullptr ||
        painter.paintEngine()->type() != QPaintEngine::Raster || painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver) {
        return 0;
    }
    const double ratio = device->devicePixelRatio();
    return keeps_pictures_at(ratio) ? ratio : 0;
}

// The device's area in painter units. Images and pixmaps give their size in pixels, widgets
// theirs in units.
QRect device_area_of(const QPainter& painter) {
    const QPaintDevice* device = painter.device();
    // With no device, a square from -1048576 to 1048576 on both axes, so that nothing is culled as
    // lying off the device.
    if (device == nullptr) return QRect(-(1 << 20), -(1 << 20), 1 << 21, 1 << 21);
    QSizeF size(device->width(), device->height());
    if (device->devType() == QInternal::Image || device->devType() == QInternal::Pixmap) {
        // Example: a 200 by 100 pixel image at ratio 2 covers 100 by 50 units.
        size /= device->devicePixelRatio();
    }
    return QRectF(QPointF(0, 0), size).toAlignedRect();
}

void fill_background(QPainter& painter, const QRectF& area, const Scene& scene) {
    const auto& bg = scene.background;
    painter.fillRect(area, QColor(bg.r, bg.g, bg.b));
}

// How many device pixels a shape's paint may reach past its edges' extent: strokes at their
// width with miter joins and square caps, hairlines and antialiasing.
int reach_beyond_edges(const ShapeGeometry& shape, const QTransform& world, double view_scale) {
    // The longer of the two axis vectors, so that a stretched shape's stroke reach uses its
    // largest stretch.
    const double axis_scale =
        std::max(std::hypot(world.m11(), world.m12()), std::hypot(world.m21(), world.m22()));
    // Half a pixel for antialiasing and for one-pixel hairlines.
    double reach = 0.5;
    for (const StyleGroup& group : shape.groups) {
        for (const LinePath& line : group.lines) {
            const swf::LineStyle& style = line.style;
            const bool non_scaling = style.no_h_scale || style.no_v_scale;
            double half = 0.5;
            if (non_scaling) {
                // Non-scaling strokes follow the view's zoom only and are at least one pixel wide,
                // as draw_shape paints them.
                half = std::max(1.0, style.width * view_scale) / 2;
            } else if (style.width * scale_of(world) > kHairlineUpTo) {
                half = style.width * axis_scale / 2;
            }
            if (style.join == swf::JoinStyle::Miter) {
                // A pen's own miter limit (2) applies when the style gives none.
                half *= 2 * std::max(2.0, style.miter_limit.value());
            } else if (style.start_cap == swf::CapStyle::Square ||
                       style.end_cap == swf::CapStyle::Square) {
                // A square cap's corner lies half the width along and half across, so √2 times the
                // half width from the end.
                half *= M_SQRT2;
            }
            reach = std::max(reach, half);
        }
    }
    // Rounded up, plus two pixels of slack: a reach of 30 becomes 32.
    return int(std::ceil(reach)) + 2;
}

// Whether a line is painted by filling its stroke's outline (at this shape-to-device transform)
// rather than as a hairline.
bool is_outlined(const swf::LineStyle& style, const QTransform& world) {
    const bool non_scaling = style.no_h_scale || style.no_v_scale;
    // Zero-width and non-scaling strokes are never outlined; draw_shape paints them with a pen.
    return style.width > 0 && !non_scaling && style.width * scale_of(world) > kHairlineUpTo;
}

// The outline of a chunk's strokes at the style's width, made on first use.
const QPainterPath& stroke_outline(PathChunk& chunk, const swf::LineStyle& style) {
    // The outline is built in shape units once per chunk and reused at any transform. That holds
    // because only outlined (scaling) strokes use it, so their width never depends on the device.
    if (!chunk.stroke_ready) {
        chunk.stroke_ready = true;
        QPainterPathStroker stroker;
        stroker.setWidth(style.width);
        stroker.setCapStyle(cap_of(style.start_cap));
        stroker.setJoinStyle(join_of(style.join));
        if (style.join == swf::JoinStyle::Miter) {
            // Stroker limits below 1 are raised to 1.
            stroker.setMiterLimit(std::max(1.0, style.miter_limit.value()));
        }
        chunk.stroke = stroker.createStroke(chunk.path);
    }
    return chunk.stroke;
}

// A rough cost of painting a shape's picture, in microseconds of Qt's raster engine as fitted to
// the piano's drawings: a little for each path part, each path element and each pixel.
double painting_cost(const PreparedShape& shape, const QRect& area) {
    constexpr double kPerPicture = 5, kPerPart = 2, kPerElement = 0.25, kPerPixel = 0.0007;
    // Example: a 100 by 100 pixel picture with one chunk of 40 elements costs 5 + 7 + 2 + 10 = 24.
    double cost = kPerPicture + kPerPixel * double(area.width()) * double(area.height());
    auto add = [&](const std::vector<PathChunk>& chunks) {
        for (const PathChunk& chunk : chunks) {
            cost += kPerPart + kPerElement * chunk.path.elementCount();
        }
    };
    for (const PreparedGroup& group : shape.groups) {
        for (const PreparedFill& fill : group.fills) add(fill.chunks);
        for (const PreparedLine& line : group.lines) add(line.chunks);
    }
    return cost;
}

// Open masks while the items are walked: a mask first gathers its shapes, then clips.
struct MaskLevel {
    bool clipping = false;  // false: still gathering the mask's shapes
    QPainterPath area;      // device coordinates
};

}  // namespace

QTransform Renderer::stage_transform(const QRectF& target, const swf::Rect& stage) {
    // Stage sizes are in twips; these are in pixels.
    const double width = double(stage.x_max - stage.x_min) / swf::kTwipsPerPixel;
    const double height = double(stage.y_max - stage.y_min) / swf::kTwipsPerPixel;
    double scale = 1;
    // The stage is fitted whole into the target, keeping its aspect; an empty or inverted stage
    // keeps scale 1. Example: a 550 by 400 stage in a 1100 by 1000 target scales by min(2, 2.5) =
    // 2.
    if (width > 0 && height > 0) scale = std::min(target.width() / width, target.height() / height);
    // The fitted stage is centred on the spare axis: in that example, (1000 − 800) / 2 = 100 units
    // from the top, less the stage's own origin.
    const double dx = target.x() + (target.width() - width * scale) / 2 -
                      stage.x_min / swf::kTwipsPerPixel * scale;
    const double dy = target.y() + (target.height() - height * scale) / 2 -
                      stage.y_min / swf::kTwipsPerPixel * scale;
    // The scale per twip, since scene coordinates are in twips.
    const double s = scale / swf::kTwipsPerPixel;
    return QTransform(s, 0, 0, s, dx, dy);
}

void Renderer::render(QPainter& painter, const QRectF& target, const Scene& scene,
                      const Dictionary& dictionary) {
    render_frame(painter, target, scene, dictionary, nullptr);
}

void Renderer::render(QPainter& painter, const QRectF& target, const Scene& scene,
                      const Dictionary& dictionary, const QRect& dirty) {
    render_frame(painter, target, scene, dictionary, &dirty);
}

void Renderer::render_frame(QPainter& painter, const QRectF& target, const Scene& scene,
                            const Dictionary& dictionary, const QRect* dirty) {
    // Paired with the restore below, so the clip and transforms set while drawing never reach the
    // caller's painter.
    painter.save();
    QRectF background = target;
    if (dirty) {
        // A partial redraw clips all painting, background included, to the dirty rectangle.
        painter.setClipRect(*dirty, Qt::IntersectClip);
        background = background.intersected(QRectF(*dirty));
    }
    fill_background(painter, background, scene);
    const QRect device_area = device_area_of(painter);
    // Only frames that cover the whole device on a picture-keeping painter advance the cache's
    // frame count; partial redraws never age pictures out.
    if (picture_scale(painter) && (!dirty || dirty->contains(device_area))) {
        pictures_.begin_whole_frame();
    }
    render_items(painter, stage_transform(target, scene.stage), device_area, scene, dictionary,
                 dirty);
    if (!showed_stand_ins_) stand_in_frame_ = QImage();
    painter.restore();
}

void Renderer::render_items(QPainter& painter, const QTransform& view, const QRect& device_area,
                            const Scene& scene, const Dictionary& dictionary, const QRect* dirty) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRect visible = dirty ? dirty->intersected(device_area) : device_area;
    std::vector<Placed> placed;
    showed_stand_ins_ = false;
    // Pictures are used only when picture_scale allows them; otherwise placed stays empty and
    // every item is painted in place.
    if (const double pixels_per_unit = picture_scale(painter)) {
        const PixelGrid grid(view, device_area, pixels_per_unit);
        std::vector<ToMake> to_make;
        placed = place_pictures(grid, scene, dictionary, dirty, to_make);
        // When pictures are missing and the grid differs from the last settled one (after a
        // resize, say), the old grid's frame is scaled into place instead of making pictures now,
        // and no item is drawn in this frame.
        if (stand_ins_allowed_ && !to_make.empty() && settled_grid_ && !(*settled_grid_ == grid)) {
            draw_stand_in(painter, grid, visible, scene, dictionary);
            showed_stand_ins_ = true;
            return;
        }
        make_pictures(grid, scene, dictionary, to_make, placed);
        // Recorded only once this grid's pictures are made, so a later frame on the same grid
        // never stands in.
        settled_grid_ = grid;
    }
    std::vector<MaskLevel> masks;
    for (std::size_t i = 0; i < scene.items.size(); ++i) {
        const DrawItem& item = scene.items[i];
        switch (item.kind) {
            case DrawItem::Kind::BeginMask:
                masks.push_back({});
                break;
            case DrawItem::Kind::EndMaskShape:
                if (!masks.empty() && !masks.back().clipping) {
                    // The innermost mask stops gathering and starts clipping; this save is matched
                    // by a restore at its EndMask or in the loop after the items.
                    masks.back().clipping = true;
                    painter.save();
                    // The mask area is in device coordinates, so the clip is set under the
                    // identity transform.
                    painter.resetTransform();
                    painter.setClipPath(masks.back().area, Qt::IntersectClip);
                }
                break;
            case DrawItem::Kind::EndMask:
                if (!masks.empty()) {
                    if (masks.back().clipping) painter.restore();
                    masks.pop_back();
                }
                break;
            case DrawItem::Kind::Character:
                // Characters inside a gathering mask only add to its area and are not painted.
                if (!masks.empty() && !masks.back().clipping) {
                    MaskLevel& mask = masks.back();
                    const QPainterPath area = mask_area(view, item, dictionary);
                    mask.area = mask.area.isEmpty() ? area : mask.area.united(area);
                    break;
                }
                if (dirty && !device_rect(item, dictionary, view).intersects(*dirty)) break;
                // placed is empty when no pictures are in use this frame. A placed item with a
                // null picture lands off the device and draws nothing.
                if (!placed.empty() && placed[i].from_picture) {
                    if (const QImage& picture = placed[i].picture; !picture.isNull()) {
                        // Copied pixel for pixel: the device's own pixel ratio undone, so that
                        // even a fractional ratio puts each picture pixel on a device pixel.
                        const double ratio = picture.devicePixelRatio();
                        // This replaces the painter's transform; draw_character sets its own
                        // before painting, so later items are unaffected.
                        painter.setTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
                        // placed[i].area is in device pixels, which the 1/ratio transform makes
                        // equal to painter units.
                        painter.drawImage(QRectF(placed[i].area), picture, QRectF(picture.rect()));
                    }
                    break;
                }
                draw_character(painter, view, item, dictionary, visible);
                break;
        }
    }
    // Masks still open after the last item are closed innermost first, balancing their saves.
    for (auto it = masks.rbegin(); it != masks.rend(); ++it) {
        if (it->clipping) painter.restore();
    }
}

void Renderer::draw_character(QPainter& painter, const QTransform& view, const DrawItem& item,
                              const Dictionary& dictionary, const QRect& visible) {
    // The item's own transform is applied first, then the view.
    const QTransform world = qt_transform(item.transform) * view;
    // Shapes go through their prepared paths; otherwise, static and edit texts paint under the
    // world transform.
    if (const ShapeGeometry* shape = geometry_.shape(dictionary, item.character, item.ratio)) {
        draw_shape(painter, world, scale_of(view), *shape, item.color, dictionary, visible);
        return;
    }
    painter.setTransform(world);
    if (dictionary.find_as<swf::DefineText>(item.character)) {
        text_.draw_static(painter, dictionary, item.character, item.color);
    } else if (dictionary.find_as<swf::DefineEditText>(item.character)) {
        text_.draw_edit(painter, dictionary, item.character, item.text, item.color);
    }
}

Renderer::PixelGrid::PixelGrid(const QTransform& view, const QRect& device_area, double ratio)
    : view(view),
      device_area(device_area),
      ratio(ratio),
      device_pixels(
          QRectF(QPointF(device_area.topLeft()) * ratio, QSizeF(device_area.size()) * ratio)
              .toAlignedRect()) {}

QTransform Renderer::PixelGrid::view_pixels() const {
    return view * QTransform::fromScale(ratio, ratio);
}

bool Renderer::PixelGrid::operator==(const PixelGrid& other) const {
    // Exact: the same target and device give bit-identical transforms.
    const auto values = [](const QTransform& m) {
        return std::array{m.m11(), m.m12(), m.m21(), m.m22(), m.dx(), m.dy()};
    };
    return values(view) == values(other.view) && device_area == other.device_area &&
           ratio == other.ratio;
}

void Renderer::draw_stand_in(QPainter& painter, const PixelGrid& grid, const QRect& visible,
                             const Scene& scene, const Dictionary& dictionary) {
    // render_items below sets settled_grid_ again, so this copy keeps the values fixed while
    // drawing.
    const PixelGrid settled = *settled_grid_;  // a copy: drawing on it sets it again
    // Both grids show the stage at a uniform scale, so one scale and shift takes the settled
    // grid's device pixels to this one's.
    const QTransform settled_to_now = settled.view_pixels().inverted() * grid.view_pixels();
    // What of the settled grid lands on the visible pixels, in its painter units, with a unit
    // more for smooth scaling at the edges.
    const QRectF visible_pixels(QPointF(visible.topLeft()) * grid.ratio,
                                QSizeF(visible.size()) * grid.ratio);
    // The visible pixels taken back into the settled grid's pixels.
    const QRectF needed_pixels = settled_to_now.inverted().mapRect(visible_pixels);
    const QRect needed =
        QRectF(needed_pixels.topLeft() / settled.ratio, needed_pixels.size() / settled.ratio)
            .toAlignedRect()
            .adjusted(-1, -1, 1, 1)
            .intersected(settled.device_area);
    if (needed.isEmpty()) return;
    // The buffer is reused while the settled size holds; only the needed part is repainted.
    if (stand_in_frame_.size() != settled.device_pixels.size()) {
        stand_in_frame_ = QImage(settled.device_pixels.size(), QImage::Format_ARGB32_Premultiplied);
    }
    stand_in_frame_.setDevicePixelRatio(settled.ratio);
    {
        QPainter settled_painter(&stand_in_frame_);
        settled_painter.setClipRect(needed);
        fill_background(settled_painter, QRectF(needed), scene);
        // The grid painted here equals settled_grid_, so this nested call never stands in again;
        // it makes and keeps any pictures that area needs.
        render_items(settled_painter, settled.view, settled.device_area, scene, dictionary,
                     &needed);
    }
    painter.setTransform(QTransform::fromScale(1 / grid.ratio, 1 / grid.ratio));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // The whole settled frame is mapped into place; the painter's clip limits what lands.
    painter.drawImage(settled_to_now.mapRect(QRectF(settled.device_pixels)), stand_in_frame_,
                      QRectF(stand_in_frame_.rect()));
}

std::optional<Renderer::Spot> Renderer::spot_of(const DrawItem& item, const ShapeGeometry& shape,
                                                const PixelGrid& grid) {
    Spot spot;
    spot.world = qt_transform(item.transform) * grid.view;
    spot.world_pixels = spot.world * QTransform::fromScale(grid.ratio, grid.ratio);
    // Reach is worked out in painter units, then scaled to device pixels and rounded up.
    const int reach =
        int(std::ceil(reach_beyond_edges(shape, spot.world, scale_of(grid.view)) * grid.ratio));
    // Clamped to the device before rounding to whole pixels, so that far-flung or degenerate
    // transforms never reach integer conversion.
    const QRectF edges = spot.world_pixels.mapRect(rect_of(shape.fill_bounds));
    const QRectF reachable =
        QRectF(grid.device_pixels.marginsAdded(QMargins(reach, reach, reach, reach)));
    if (!std::isfinite(edges.left()) || !std::isfinite(edges.top()) ||
        !std::isfinite(edges.right()) || !std::isfinite(edges.bottom())) {
        // A non-finite mapping gives no spot; place_pictures then leaves the item to be painted in
        // place.
        return std::nullopt;
    }
    const QRectF clamped(
        QPointF(std::max(edges.left(), reachable.left()), std::max(edges.top(), reachable.top())),
        QPointF(std::min(edges.right(), reachable.right()),
                std::min(edges.bottom(), reachable.bottom())));
    // When the edges lie wholly beyond the reachable area, the clamped rectangle is inverted and
    // the area stays empty; the item then counts as off the device.
    if (clamped.width() >= 0 && clamped.height() >= 0) {
        // Rounded outward, grown by the reach and cut to the device, so a picture never holds
        // pixels off the device.
        spot.area = clamped.toAlignedRect()
                        .marginsAdded(QMargins(reach, reach, reach, reach))
                        .intersected(grid.device_pixels);
    }
    return spot;
}

std::vector<Renderer::Placed> Renderer::place_pictures(const PixelGrid& grid, const Scene& scene,
                                                       const Dictionary& dictionary,
                                                       const QRect* dirty,
                                                       std::vector<ToMake>& to_make) {
    // One entry per scene item; entries left default are painted in place.
    std::vector<Placed> placed(scene.items.size());
    std::vector<bool> gathering;  // per open mask: still collecting its shapes
    for (std::size_t i = 0; i < scene.items.size(); ++i) {
        const DrawItem& item = scene.items[i];
        switch (item.kind) {
            case DrawItem::Kind::BeginMask:
                gathering.push_back(true);
                continue;
            case DrawItem::Kind::EndMaskShape:
                if (!gathering.empty()) gathering.back() = false;
                continue;
            case DrawItem::Kind::EndMask:
                if (!gathering.empty()) gathering.pop_back();
                continue;
            case DrawItem::Kind::Character:
                break;
        }
        if (!gathering.empty() && gathering.back()) continue;  // a mask's shape, never painted
        if (dirty && !device_rect(item, dictionary, grid.view).intersects(*dirty)) continue;
        const ShapeGeometry* shape = geometry_.shape(dictionary, item.character, item.ratio);
        // Non-shapes, and shapes with no fill bounds, are painted in place.
        if (shape == nullptr || shape->fill_bounds.empty()) continue;
        const std::optional<Spot> spot = spot_of(item, *shape, grid);
        if (!spot) continue;
        if (spot->area.isEmpty()) {
            placed[i].from_picture = true;  // nothing of it lands on the device
            continue;
        }
        // Pictures larger than the cache accepts are painted in place.
        if (!pictures_.fits(spot->area)) continue;
        // prepared makes render_data before its address serves as the key's shape identity.
        prepared(*shape);
        const auto key = RasterCache::Key::of(shape->render_data.get(), spot->world_pixels,
                                              item.color, spot->area);
        placed[i] = {true, spot->area, pictures_.find(key, shape->render_data)};
        // Misses are queued; make_pictures fills their picture in placed[i].
        if (placed[i].picture.isNull()) to_make.push_back({i, shape, spot->world, key});
    }
    return placed;
}

void Renderer::make_pictures(const PixelGrid& grid, const Scene& scene,
                             const Dictionary& dictionary, std::span<const ToMake> to_make,
                             std::vector<Placed>& placed) {
    if (to_make.empty()) return;
    const double view_scale = scale_of(grid.view);
    const double ratio = grid.ratio;

    // Whatever painting a shape makes on first use belongs to that shape alone, so all of its
    // placements go to one thread; what shapes share (the bitmaps) is made under a lock.
    std::vector<double> costs;
    std::vector<std::size_t> shapes;
    for (const ToMake& job : to_make) {
        // Costs and groups line up with to_make by index.
        costs.push_back(painting_cost(prepared(*job.shape), placed[job.item].area));
        // The shape's address is the group key, so all placements of one shape land on one thread.
        shapes.push_back(reinterpret_cast<std::uintptr_t>(job.shape));
    }
    auto paint_picture = [&](const ToMake& job) {
        Placed& out = placed[job.item];
        out.picture = QImage(out.area.size(), QImage::Format_ARGB32_Premultiplied);
        out.picture.setDevicePixelRatio(ratio);
        // Premultiplied ARGB cleared to transparent, so only the shape's own paint is kept.
        out.picture.fill(Qt::transparent);
        QPainter into(&out.picture);
        into.setRenderHint(QPainter::Antialiasing, true);
        // The device's pixel grid moved by whole pixels: the picture holds exactly what painting
        // in place would add.
        const QPointF origin = QPointF(out.area.topLeft()) / ratio;
        draw_shape(into, job.world * QTransform::fromTranslate(-origin.x(), -origin.y()),
                   view_scale, *job.shape, scene.items[job.item].color, dictionary,
                   QRectF(QPointF(0, 0), QSizeF(out.area.size()) / ratio)
                       .toAlignedRect()
                       .adjusted(0, 0, 1, 1));
    };
    const auto groups = costliest_first(costs, shapes);
    // A positive painting_threads_ overrides the pool's count.
    const int threads = painting_threads_ > 0 ? painting_threads_ : painting_threads();
    paint_in_parallel(groups.size(), threads, [&](std::size_t group) {
        for (std::size_t j : groups[group]) paint_picture(to_make[j]);
    });
    // Stored on the calling thread once every thread has finished, so the cache is only ever
    // touched by one thread.
    for (const ToMake& job : to_make) {
        pictures_.store(job.key, job.shape->render_data, placed[job.item].picture);
    }
}

void Renderer::ready_fill(PreparedFill& fill, const Dictionary& dictionary) {
    // Set before building, so a fill that gets no brush is not retried on every draw.
    if (fill.brush_ready) return;
    fill.brush_ready = true;
    const swf::FillStyle& style = *fill.style;
    // bitmaps_ is shared between painting threads.
    const std::lock_guard lock(bitmaps_lock_);
    // An empty colour transform: the brush kept here has untransformed colours.
    fill.brush = make_brush(style, {}, dictionary, bitmaps_);
    if (!is_clipped_bitmap(style.kind)) return;
    // A clipped bitmap covers only its own rectangle of the fill.
    if (const QImage* image = bitmaps_.image(dictionary, style.bitmap_id)) {
        QPainterPath area;
        area.addRect(QRectF(image->rect()));
        // The image rectangle is in bitmap pixels; the bitmap matrix maps it into shape
        // coordinates.
        area = qt_transform(style.bitmap_matrix).map(area);
        for (PathChunk& chunk : fill.chunks) {
            // Only the chunks are cut to the bitmap's area; fill.path, and so the shape's outline,
            // keep the whole fill.
            chunk.path = chunk.path.intersected(area);
            chunk.bounds = chunk.path.controlPointRect();
        }
    }
}

void Renderer::prepare_shapes(const Dictionary& dictionary) {
    dictionary.for_each([&](swf::CharacterId id, const swf::Tag& tag) {
        // Only DefineShape tags are prepared.
        if (!std::holds_alternative<swf::DefineShape>(tag.value)) return;
        if (const ShapeGeometry* shape = geometry_.shape(dictionary, id)) {
            for (PreparedGroup& group : prepared(*shape).groups) {
                // Paths and untransformed brushes are built ahead of time, so the first frame does
                // not have to build them.
                for (PreparedFill& fill : group.fills) ready_fill(fill, dictionary);
            }
        }
    });
}

void Renderer::prepare_pictures(const QRectF& target, const QSize& device_size,
                                double pixels_per_unit, const Scene& scene,
                                const Dictionary& dictionary) {
    // The same ratio range as picture_scale accepts.
    if (!keeps_pictures_at(pixels_per_unit)) return;
    // A device starting at the origin, the way device_area_of sees images and widgets.
    const PixelGrid grid(stage_transform(target, scene.stage), QRect(QPoint(0, 0), device_size),
                         pixels_per_unit);
    std::vector<ToMake> to_make;
    // No dirty rectangle: every item of the scene is placed.
    std::vector<Placed> placed = place_pictures(grid, scene, dictionary, nullptr, to_make);
    make_pictures(grid, scene, dictionary, to_make, placed);
    // The grid is ready now: a frame on it paints what the budget could not keep, as any settled
    // frame does, rather than standing in again.
    settled_grid_ = grid;
}

std::optional<QBrush> Renderer::transformed_brush(const swf::FillStyle& style,
                                                  const ColorXform& xform,
                                                  const Dictionary& dictionary) {
    // Brushes under a colour transform are made again on each draw, under the lock, since bitmaps_
    // is shared.
    const std::lock_guard lock(bitmaps_lock_);
    return make_brush(style, xform, dictionary, bitmaps_);
}

void Renderer::draw_shape(QPainter& painter, const QTransform& world, double view_scale,
                          const ShapeGeometry& shape, const ColorXform& xform,
                          const Dictionary& dictionary, const QRect& visible) {
    // The visible area grown by two pixels for antialiasing at the edges.
    const QRectF area = QRectF(visible).adjusted(-2, -2, 2, 2);
    auto off_screen = [&](const QRectF& bounds, double margin) {
        // Bounds, grown by the margin in shape units, are mapped to device coordinates before the
        // test.
        return !world.mapRect(bounds.adjusted(-margin, -margin, margin, margin)).intersects(area);
    };
    painter.setTransform(world);
    PreparedShape& prepared_shape = prepared(shape);
    // With no colour transform, the fill's kept brush is used as it is.
    const bool plain_colors = xform.is_identity();
    for (PreparedGroup& group : prepared_shape.groups) {
        for (PreparedFill& fill : group.fills) {
            ready_fill(fill, dictionary);
            const swf::FillStyle& style = *fill.style;
            std::optional<QBrush> brush;
            for (const PathChunk& chunk : fill.chunks) {
                if (off_screen(chunk.bounds, 0)) continue;
                // The brush is made only at the first chunk that lands in view, so a fill wholly
                // off screen costs no brush; if no brush comes back, the fill paints nothing.
                if (!brush) {
                    brush = plain_colors ? fill.brush : transformed_brush(style, xform, dictionary);
                    if (!brush) break;
                    if (is_bitmap(style.kind)) {
                        // The hint stays set for the fills after this one, until another bitmap
                        // fill sets it again.
                        painter.setRenderHint(QPainter::SmoothPixmapTransform,
                                              is_smoothed_bitmap(style.kind));
                    }
                }
                painter.fillPath(chunk.path, *brush);
            }
        }
        for (PreparedLine& line : group.lines) {
            const swf::LineStyle& style = *line.style;
            // Strokes reach half their width past the centre line, so chunk bounds are grown by it
            // before culling.
            const double margin = half_line_width(style);
            std::optional<QBrush> brush;
            const bool non_scaling = style.no_h_scale || style.no_v_scale;
            const bool outlined = is_outlined(style, world);
            for (PathChunk& chunk : line.chunks) {
                if (off_screen(chunk.bounds, margin)) continue;
                if (!brush) {
                    if (style.fill) {
                        brush = transformed_brush(*style.fill, xform, dictionary);
                        if (!brush) break;
                    } else {
                        const QColor color = transformed(style.color, xform);
                        // A fully transparent colour skips the whole line.
                        if (color.alpha() == 0) break;
                        brush = QBrush(color);
                    }
                }
                if (outlined) {
                    // Scaling strokes wider than a hairline fill their outline, which is built
                    // once per chunk.
                    painter.fillPath(stroke_outline(chunk, style), *brush);
                    continue;
                }
                // Hairlines, strokes up to about a pixel (drawn one pixel wide) and strokes that
                // keep their width whatever the shape's scale (following the stage's zoom only).
                QPen pen(*brush, 0);
                if (style.width > 0 && non_scaling) {
                    pen.setCosmetic(true);
                    // Non-scaling strokes use a cosmetic pen sized in device pixels by the view's
                    // zoom, at least one pixel wide.
                    pen.setWidthF(std::max(1.0, style.width * view_scale));
                }
                pen.setCapStyle(cap_of(style.start_cap));
                pen.setJoinStyle(join_of(style.join));
                painter.strokePath(chunk.path, pen);
            }
        }
    }
}

QPainterPath Renderer::mask_area(const QTransform& view, const DrawItem& item,
                                 const Dictionary& dictionary) {
    const QTransform world = qt_transform(item.transform) * view;
    if (const ShapeGeometry* shape = geometry_.shape(dictionary, item.character, item.ratio)) {
        // Shapes mask by the union of their fills, so their lines are left out.
        return world.map(outline(*shape));
    }
    if (dictionary.find_as<swf::DefineText>(item.character)) {
        return world.map(text_.static_outline(dictionary, item.character));
    }
    QPainterPath area;
    const Box box = geometry_.bounds(dictionary, item.character, item.ratio);
    // Other characters mask by their bounding box; an empty box adds nothing to the mask.
    if (!box.empty()) area.addRect(rect_of(box));
    return world.map(area);
}

QRect Renderer::device_rect(const DrawItem& item, const Dictionary& dictionary,
                            const QTransform& view) {
    // Non-characters get an empty rectangle, which meets no dirty area.
    if (item.kind != DrawItem::Kind::Character) return {};
    const Box box = geometry_.bounds(dictionary, item.character, item.ratio);
    if (box.empty()) return {};
    const QRectF mapped = (qt_transform(item.transform) * view).mapRect(rect_of(box));
    // Rounded outward, plus a pixel each side for antialiasing.
    return mapped.toAlignedRect().adjusted(-1, -1, 1, 1);
}

void Renderer::clear_caches() {
    // With no settled grid, the next frame makes its pictures rather than standing in.
    settled_grid_.reset();
    stand_in_frame_ = QImage();
    pictures_.clear();
    geometry_.clear();
    bitmaps_.clear();
    text_.clear();
}

}  // namespace player
