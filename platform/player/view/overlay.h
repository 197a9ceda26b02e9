// Marks drawn over display objects of the movie: an outline, a wash and a label placed on the
// bounds that the display list gives the object now, so a mark follows the object as it moves or
// changes its look. The marks are the host's to choose; the view only draws them.
#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <cstdint>
#include <string>
#include <vector>

class QPainter;

namespace player {

class Stage;

struct Mark {
    std::string path;                  // the object, as a dot path from the root: "clip.child"
    QColor outline = Qt::transparent;  // a rounded outline around the object's bounds
    QColor fill = Qt::transparent;     // a wash over them
    QString label = {};                // centred on the bounds
    QColor label_colour = Qt::black;
    bool operator==(const Mark&) const = default;
};

class Overlay {
  public:
    void set_marks(std::vector<Mark> marks);
    const std::vector<Mark>& marks() const { return marks_; }
    bool empty() const { return marks_.empty(); }

    // Where each mark's object lies now, through `to_device` (stage twips to device pixels);
    // a mark whose object is missing or draws nothing gets an empty rectangle. The places are
    // measured again only when the stage's revision or the transform changed.
    const std::vector<QRectF>& places(const Stage& stage, const QTransform& to_device) const;
    // The device area the marks cover, outlines and labels included.
    QRectF area(const Stage& stage, const QTransform& to_device) const;
    void paint(QPainter& painter, const Stage& stage, const QTransform& to_device) const;
    // Another movie was loaded: its stage counts its revisions from the start again, so places
    // measured on the one before must not be taken for its own.
    void forget_places();

  private:
    std::vector<Mark> marks_;

    // The places measured last, and what they were measured on.
    struct Measured {
        const Stage* stage = nullptr;
        std::uint64_t revision = 0;
        QTransform to_device;
        std::vector<QRectF> places;
    };
    mutable Measured measured_;

    // All marks painted together once for the places their objects have, cut to the pixels they
    // touch, so that a frame copies one picture however many marks there are; painted again when
    // a place, a mark or the device pixel ratio changes.
    struct Layer {
        bool valid = false;
        QImage image;  // empty when no mark touches a pixel
        QPoint at;     // the image's top left corner, in device-independent pixels
        qreal pixel_ratio = 1.0;
        std::vector<QRectF> places;  // the places it was painted for
    };
    mutable Layer layer_;
    void compose(const std::vector<QRectF>& at, qreal pixel_ratio) const;
};

}  // namespace player
