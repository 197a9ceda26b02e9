// Painting the marks over the movie.
#include "platform/player/view/overlay.h"

#include <QFont>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/player/core/object_paths.h"
#include "platform/player/core/stage.h"

namespace player {

namespace {
// The outline's width and the margin it keeps from the object, in device pixels.
constexpr double kOutlinePx = 3.0;
constexpr double kMarginPx = 2.0;
// A label's height as a part of the smaller side of its object.
constexpr double kLabelShare = 0.45;

// The label's font size in pixels is 45% of the place's smaller side, rounded, and never below 8:
// a 100×40 place gives 18, and a 10×10 place gives 4.5, which rounds to 5 and is raised to 8.
int label_pixels(const QRectF& place) {
    return std::max(8, int(std::lround(std::min(place.width(), place.height()) * kLabelShare)));
}

// Whether a kept picture still fits a place, to a twentieth of a pixel.
bool same_place(const QRectF& a, const QRectF& b) {
    constexpr double kTolerance = 0.05;
    return std::abs(a.x() - b.x()) < kTolerance && std::abs(a.y() - b.y()) < kTolerance &&
           std::abs(a.width() - b.width()) < kTolerance &&
           std::abs(a.height() - b.height()) < kTolerance;
}
}  // namespace

// Both caches depend on the marks, so both are reset. Otherwise a new list with the same count
// would reuse places measured for other paths.
void Overlay::set_marks(std::vector<Mark> marks) {
    marks_ = std::move(marks);
    measured_ = {};
    layer_ = {};
}

void Overlay::forget_places() {
    measured_ = {};
    layer_ = {};
}

const std::vector<QRectF>& Overlay::places(const Stage& stage, const QTransform& to_device) const {
    // The cache is reused only for the same stage object, revision, transform and mark count. A
    // new movie on the same Stage restarts its revisions, which is why forget_places exists.
    if (measured_.stage == &stage && measured_.revision == stage.revision() &&
        measured_.to_device == to_device && measured_.places.size() == marks_.size()) {
        return measured_.places;
    }
    measured_.stage = &stage;
    measured_.revision = stage.revision();
    measured_.to_device = to_device;
    measured_.places.clear();
    measured_.places.reserve(marks_.size());
    for (const Mark& mark : marks_) {
        const std::optional<swf::Rect> box = bounds_of(stage, mark.path);
        // A missing object gets a null QRectF, which area() and compose() skip. For example, a box
        // of 0..2000 by 0..400 twips under a 1/20 scale maps to QRectF(0, 0, 100, 20).
        measured_.places.push_back(
            box ? to_device.mapRect(QRectF(box->x_min, box->y_min, box->x_max - box->x_min,
                                           box->y_max - box->y_min))
                : QRectF());
    }
    return measured_.places;
}

QRectF Overlay::area(const Stage& stage, const QTransform& to_device) const {
    QRectF area;
    // The 5-pixel growth covers the 2-pixel margin plus the whole outline pen, which reaches 1.5
    // pixels past the ring.
    const double grow = kMarginPx + kOutlinePx;
    for (const QRectF& place : places(stage, to_device)) {
        // Empty places are skipped because adjusting an empty rectangle would make it a 10×10 one
        // around its corner.
        if (!place.isEmpty()) area |= place.adjusted(-grow, -grow, grow, grow);
    }
    return area;
}

namespace {

// A mark's outline, wash and label for an object at `place`.
void paint_mark(QPainter& painter, const Mark& mark, const QRectF& place) {
    const QRectF ring = place.adjusted(-kMarginPx, -kMarginPx, kMarginPx, kMarginPx);
    // A 100×20 place gives a 104×24 ring and a corner radius of 4.8.
    const double radius = std::min(ring.width(), ring.height()) * 0.2;
    if (mark.fill.alpha() > 0 || mark.outline.alpha() > 0) {
        painter.setPen(mark.outline.alpha() > 0 ? QPen(mark.outline, kOutlinePx) : Qt::NoPen);
        painter.setBrush(mark.fill.alpha() > 0 ? QBrush(mark.fill) : Qt::NoBrush);
        painter.drawRoundedRect(ring, radius, radius);
    }
    if (!mark.label.isEmpty()) {
        QFont font = painter.font();
        font.setPixelSize(label_pixels(place));
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(mark.label_colour);
        painter.drawText(place, Qt::AlignCenter, mark.label);
    }
}

// The smallest rectangle holding every pixel of `image` that is not fully transparent.
QRect touched_pixels(const QImage& image) {
    // left and top start past the image and right at -1, so an image with no visible pixel keeps
    // right < 0 and yields a null QRect.
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int first = 0;
        while (first < image.width() && qAlpha(row[first]) == 0) ++first;
        if (first == image.width()) continue;
        int last = image.width() - 1;
        while (qAlpha(row[last]) == 0) --last;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

bool same_places(const std::vector<QRectF>& a, const std::vector<QRectF>& b) {
    // The four-iterator form returns false when the counts differ, so any added or dropped place
    // recomposes the layer.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), same_place);
}

}  // namespace

void Overlay::paint(QPainter& painter, const Stage& stage, const QTransform& to_device) const {
    if (marks_.empty()) return;
    const std::vector<QRectF>& at = places(stage, to_device);
    const qreal pixel_ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // The layer is repainted when it was reset, when the device pixel ratio changed, or when any
    // place moved by 0.05 pixel or more.
    if (!layer_.valid || layer_.pixel_ratio != pixel_ratio || !same_places(layer_.places, at)) {
        compose(at, pixel_ratio);
    }
    if (!layer_.image.isNull()) painter.drawImage(layer_.at, layer_.image);
}

void Overlay::compose(const std::vector<QRectF>& at, qreal pixel_ratio) const {
    // The layer is marked valid before the early returns, so marks with nothing to show keep a
    // null image instead of being recomposed every frame.
    layer_ = Layer{};
    layer_.valid = true;
    layer_.pixel_ratio = pixel_ratio;
    layer_.places = at;
    QRectF covered;
    const double grow = kMarginPx + kOutlinePx;
    for (const QRectF& place : at) {
        if (!place.isEmpty()) covered |= place.adjusted(-grow, -grow, grow, grow);
    }
    if (covered.isEmpty()) return;
    // Whole pixels, so that the copy is not resampled; each object's place within them is kept
    // to the fraction.
    const QRect area = covered.toAlignedRect();
    QImage picture(area.size() * pixel_ratio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(pixel_ratio);
    picture.fill(Qt::transparent);
    {
        // The painter lives in its own block so it ends before touched_pixels reads the image.
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.translate(-area.topLeft());
        // at has one place per mark, because places() remeasures whenever the counts differ.
        for (std::size_t i = 0; i < marks_.size(); ++i) {
            if (!at[i].isEmpty()) paint_mark(painter, marks_[i], at[i]);
        }
    }
    // Most of the area between labels is empty: a frame copies only the part marks touch, cut
    // at whole device-independent pixels.
    const QRect used = touched_pixels(picture);
    if (used.isEmpty()) return;
    // At ratio 2, a used area of (5, 3, 10×6) device pixels becomes (2.5, 1.5, 5×3) logical. That
    // aligns outward to (2, 1, 6×4) and is cut back at (4, 2, 12×8) device pixels.
    const QRect logical = QRectF(used.x() / pixel_ratio, used.y() / pixel_ratio,
                                 used.width() / pixel_ratio, used.height() / pixel_ratio)
                              .toAlignedRect();
    const QRect cut = QRect(QPoint(int(std::floor(logical.x() * pixel_ratio)),
                                   int(std::floor(logical.y() * pixel_ratio))),
                            logical.size() * pixel_ratio)
                          .intersected(picture.rect());
    layer_.image = picture.copy(cut);
    // The copy keeps the ratio, so drawImage at the logical corner draws it at its logical size
    // without resampling.
    layer_.image.setDevicePixelRatio(pixel_ratio);
    layer_.at = area.topLeft() + logical.topLeft();
}

}  // namespace player
