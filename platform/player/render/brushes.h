// Fill styles as Qt brushes in the shape's own coordinates (twips).
#pragma once

#include <QBrush>
#include <QTransform>
#include <optional>

#include "platform/player/render/bitmap_cache.h"
#include "platform/player/scene/scene.h"
#include "platform/swf/shape.h"

namespace player {

inline QTransform qt_transform(const Affine& m) {
    return QTransform(m.a, m.b, m.c, m.d, m.tx, m.ty);
}
inline QTransform qt_transform(const swf::Matrix& m) {
    return qt_transform(Affine::from(m));
}

inline bool is_bitmap(swf::FillKind kind) {
    return kind == swf::FillKind::RepeatingBitmap || kind == swf::FillKind::ClippedBitmap ||
           kind == swf::FillKind::NonSmoothedRepeatingBitmap ||
           kind == swf::FillKind::NonSmoothedClippedBitmap;
}
inline bool is_clipped_bitmap(swf::FillKind kind) {
    return kind == swf::FillKind::ClippedBitmap || kind == swf::FillKind::NonSmoothedClippedBitmap;
}
inline bool is_smoothed_bitmap(swf::FillKind kind) {
    return kind == swf::FillKind::RepeatingBitmap || kind == swf::FillKind::ClippedBitmap;
}

// The brush that paints `style` under `xform`: a solid colour; a linear or radial gradient over
// the gradient square (-16384..16384) mapped by the gradient's matrix, with its spread mode,
// focal point and (for linear-RGB interpolation) extra stops; or the bitmap, pixel (0, 0) at the
// origin of the bitmap matrix. Nothing when the bitmap is missing or unreadable.
std::optional<QBrush> make_brush(const swf::FillStyle& style, const ColorXform& xform,
                                 const Dictionary& dictionary, BitmapCache& bitmaps);

}  // namespace player
