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
}  // namespace

void Overlay::set_marks(std::vector<Mark> marks) {
    marks_ = std::move(marks);
    labels_.assign(marks_.size(), QStaticText());
    label_pixels_.assign(marks_.size(), 0);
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

void Overlay::paint(QPainter& painter, const Stage& stage, const QTransform& to_device) const {
    if (marks_.empty()) return;
    const std::vector<QRectF> at = places(stage, to_device);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (std::size_t i = 0; i < marks_.size(); ++i) {
        if (at[i].isEmpty()) continue;
        const Mark& mark = marks_[i];
        const QRectF ring = at[i].adjusted(-kMarginPx, -kMarginPx, kMarginPx, kMarginPx);
        const double radius = std::min(ring.width(), ring.height()) * 0.2;
        if (mark.fill.alpha() > 0 || mark.outline.alpha() > 0) {
            painter.setPen(mark.outline.alpha() > 0 ? QPen(mark.outline, kOutlinePx) : Qt::NoPen);
            painter.setBrush(mark.fill.alpha() > 0 ? QBrush(mark.fill) : Qt::NoBrush);
            painter.drawRoundedRect(ring, radius, radius);
        }
        if (mark.label.isEmpty()) continue;
        const int pixels = label_pixels(at[i]);
        QFont font = painter.font();
        font.setPixelSize(pixels);
        font.setBold(true);
        if (label_pixels_[i] != pixels) {
            labels_[i] = QStaticText(mark.label);
            labels_[i].prepare(QTransform(), font);
            label_pixels_[i] = pixels;
        }
        painter.setFont(font);
        painter.setPen(mark.label_colour);
        const QSizeF size = labels_[i].size();
        painter.drawStaticText(
            QPointF(at[i].center().x() - size.width() / 2, at[i].center().y() - size.height() / 2),
            labels_[i]);
    }
    painter.restore();
}

}  // namespace player
