// What the end-to-end tests look for in screen pictures.
#pragma once

#include <QImage>
#include <QRect>

namespace e2e {

// Number of different colours in `area` of `image`.
int distinct_colours(const QImage& image, const QRect& area);

// Number of pixels of `area` that differ between the two pictures, and the smallest rectangle
// that holds them (null when none differ).
struct Difference {
    int pixels = 0;
    QRect bounds;
};
Difference difference(const QImage& a, const QImage& b, const QRect& area);

// True when `area` shows the piano frame of the movie: a picture of many colours, a quarter of it
// or more clearly coloured (the room and the wooden piano), with a row that crosses the piano's
// keyboard (at least ten dark gaps, each at least 6 pixels wide, between light keys). The loading
// card (white text on black), the error page and blank pages have no colour.
bool shows_piano(const QImage& image, const QRect& area);

// The rectangle of the screen that windows cover, seen as pixels that are not `background`: the
// rows and columns with at least `min_run` such pixels, so that a mouse pointer drawn into the
// picture (smaller than `min_run` both ways) does not count. Null when nothing is drawn.
QRect drawn_area(const QImage& image, QRgb background, int min_run);

}  // namespace e2e
