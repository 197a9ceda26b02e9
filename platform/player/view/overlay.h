// Marks drawn over display objects of the movie: an outline, a wash and a label placed on the
// bounds that the display list gives the object now, so a mark follows the object as it moves or
// changes its look. The marks are the host's to choose; the view only draws them.
#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QTransform>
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
    // a mark whose object is missing or draws nothing gets an empty rectangle.
    std::vector<QRectF> places(const Stage& stage, const QTransform& to_device) const;
    // The device area the marks cover, outlines and labels included.
    QRectF area(const Stage& stage, const QTransform& to_device) const;
    void paint(QPainter& painter, const Stage& stage, const QTransform& to_device) const;

  private:
    std::vector<Mark> marks_;
    // Each mark painted once for the place its object has now, so that a frame only copies it.
    struct Picture {
        QImage image;
        QRectF place;  // the object's place within the picture
    };
    mutable std::vector<Picture> pictures_;
};

}  // namespace player
