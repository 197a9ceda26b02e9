// Pixel counting over screen pictures.
#include "screen_checks.h"

#include <QColor>
#include <set>
#include <utility>
#include <vector>

namespace e2e {

namespace {

// Minimum number of distinct RGB values in the area for shows_piano to accept it.
constexpr int kPianoColours = 64;
constexpr int kKeyboardGaps = 10;
constexpr int kGapWidth = 6;
// A pixel whose qGray value is below 90 counts as dark in crosses_keyboard.
constexpr int kDarkGrey = 90;
// The room and the wooden piano are in colour over most of the picture; the loading card, the
// error page and blank pages are black, white and grey.
constexpr double kColouredShare = 0.25;
constexpr int kColouredSaturation = 80;  // of 255

// Returns the fraction of pixels in `inside` whose HSV saturation is at least kColouredSaturation.
// Returns 0 for an empty rectangle, so nothing divides by zero. The caller must already have
// clipped `inside` to the image.
double coloured_share(const QImage& image, const QRect& inside) {
    long coloured = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            coloured += QColor(image.pixel(x, y)).hsvSaturation() >= kColouredSaturation;
        }
    }
    const long all = long(inside.width()) * inside.height();
    return all > 0 ? double(coloured) / double(all) : 0.0;
}

bool crosses_keyboard(const QImage& image, const QRect& inside) {
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        int gaps = 0, dark_length = 0;
        // Runs one column past the right edge so that a dark run touching the border is closed and
        // counted. That extra column is never read, because the `x <= inside.right()` test
        // short-circuits first.
        for (int x = inside.left(); x <= inside.right() + 1; ++x) {
            const bool dark = x <= inside.right() && qGray(image.pixel(x, y)) < kDarkGrey;
            if (dark) {
                ++dark_length;
                continue;
            }
            // Example: dark runs of 8, 7 and 3 pixels in one row give 2 gaps, since the run of 3
            // is shorter than kGapWidth.
            if (dark_length >= kGapWidth) ++gaps;
            dark_length = 0;
        }
        // One qualifying row is enough for the whole area.
        if (gaps >= kKeyboardGaps) return true;
    }
    return false;
}

}  // namespace

int distinct_colours(const QImage& image, const QRect& area) {
    std::set<QRgb> colours;
    // Clipping to the image keeps pixel() inside its bounds. An area wholly outside the image
    // gives 0.
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) colours.insert(image.pixel(x, y));
    }
    return int(colours.size());
}

Difference difference(const QImage& a, const QImage& b, const QRect& area) {
    Difference found;
    // Clipped to both images, so pictures of different sizes are compared only where they overlap.
    const QRect inside = area.intersected(a.rect()).intersected(b.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (a.pixel(x, y) == b.pixel(x, y)) continue;
            ++found.pixels;
            // Uniting a null QRect with a 1×1 rectangle gives that rectangle, so the first
            // differing pixel seeds the bounds.
            found.bounds |= QRect(x, y, 1, 1);
        }
    }
    return found;
}

bool shows_piano(const QImage& image, const QRect& area) {
    if (image.isNull()) return false;
    const QRect inside = area.intersected(image.rect());
    // The three tests short-circuit in this order, so a picture with too few colours skips the
    // per-row scans.
    return distinct_colours(image, inside) >= kPianoColours &&
           coloured_share(image, inside) >= kColouredShare && crosses_keyboard(image, inside);
}

QRect drawn_area(const QImage& image, QRgb background, int min_run) {
    std::vector<int> in_row(std::size_t(image.height())), in_column(std::size_t(image.width()));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Setting the alpha byte on both sides makes only the RGB values decide whether a
            // pixel is background.
            if ((image.pixel(x, y) | 0xff000000) == (background | 0xff000000)) continue;
            ++in_row[std::size_t(y)];
            ++in_column[std::size_t(x)];
        }
    }
    // Returns the first and last index whose count reaches min_run, or -1 and -1 when none does.
    // Indices between them may fall below min_run and still lie inside the span.
    auto span = [min_run](const std::vector<int>& counts) -> std::pair<int, int> {
        int first = -1, last = -1;
        for (std::size_t i = 0; i < counts.size(); ++i) {
            if (counts[i] < min_run) continue;
            if (first < 0) first = int(i);
            last = int(i);
        }
        return {first, last};
    };
    const auto [top, bottom] = span(in_row);
    const auto [left, right] = span(in_column);
    if (top < 0 || left < 0) return {};
    // The two-point constructor includes both corners, so the width is right - left + 1.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace e2e
