// Painting the marks over the movie.
#include "platform/player/view/overlay.h"

#include <QFont>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/player/core/object_paths.h"

namespace player {

namespace {
// The outline's width and the margin it keeps from the object, in device pixels.
constexpr double kOutlinePx = 3.0;
constexpr double kMarginPx = 2.0;
// A label's height as a part of the smaller side of its object.
constexpr double kLabelShare = 0.45;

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

void Overlay::set_marks(std::vector<Mark> marks) {
    marks_ = std::move(marks);
    pictures_.assign(marks_.size(), Picture{});
}

std::vector<QRectF> Overlay::places(const Stage& stage, const QTransform& to_device) const {
    std::vector<QRectF> places;
    places.reserve(marks_.size());
    for (const Mark& mark : marks_) {
        const std::optional<swf::Rect> box = bounds_of(stage, mark.path);
        places.push_back(
            box ? to_device.mapRect(QRectF(box->x_min, box->y_min, box->x_max - box->x_min,
                                           box->y_max - box->y_min))
                : QRectF());
    }
    return places;
}

QRectF Overlay::area(const Stage& stage, const QTransform& to_device) const {
    QRectF area;
    const double grow = kMarginPx + kOutlinePx;
    for (const QRectF& place : places(stage, to_device)) {
        if (!place.isEmpty()) area |= place.adjusted(-grow, -grow, grow, grow);
    }
    return area;
}

namespace {

// A mark's picture: its outline, wash and label for an object at `place`, within `area`.
QImage paint_mark(const Mark& mark, const QRectF& place, const QRect& area, qreal pixel_ratio) {
    QImage picture(area.size() * pixel_ratio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(pixel_ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(-area.topLeft());
    const QRectF ring = place.adjusted(-kMarginPx, -kMarginPx, kMarginPx, kMarginPx);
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
    return picture;
}

}  // namespace

void Overlay::paint(QPainter& painter, const Stage& stage, const QTransform& to_device) const {
    if (marks_.empty()) return;
    const std::vector<QRectF> at = places(stage, to_device);
    const qreal pixel_ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const double grow = kMarginPx + kOutlinePx;
    for (std::size_t i = 0; i < marks_.size(); ++i) {
        if (at[i].isEmpty()) continue;
        // Whole pixels, so that the copy is not resampled; the object's place within them is
        // kept to the fraction.
        const QRect area = at[i].adjusted(-grow, -grow, grow, grow).toAlignedRect();
        const QRectF place = at[i].translated(-area.topLeft());
        Picture& picture = pictures_[i];
        const bool stale =
            picture.image.isNull() || picture.image.devicePixelRatio() != pixel_ratio ||
            picture.image.size() != area.size() * pixel_ratio || !same_place(picture.place, place);
        if (stale) {
            picture.image =
                paint_mark(marks_[i], place, QRect(QPoint(0, 0), area.size()), pixel_ratio);
            picture.place = place;
        }
        painter.drawImage(area.topLeft(), picture.image);
    }
}

}  // namespace player
