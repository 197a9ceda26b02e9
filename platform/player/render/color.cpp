// Colour transform arithmetic.
#include "platform/player/render/color.h"

#include <algorithm>
#include <cmath>

namespace player {
namespace {

// Rounds value × mult + add for channel i (0 red through 3 alpha) and clamps to 0..255; 200 with
// mult 0.5 and add 10 gives 110.
int channel(float value, int i, const ColorXform& x) {
    return std::clamp(static_cast<int>(std::lround(value * x.mult[i] + x.add[i])), 0, 255);
}

}  // namespace

QColor transformed(const swf::Rgba& c, const ColorXform& x) {
    // The identity case skips the arithmetic, so colours pass through exactly.
    if (x.is_identity()) return QColor(c.r, c.g, c.b, c.a);
    return QColor(channel(c.r, 0, x), channel(c.g, 1, x), channel(c.b, 2, x), channel(c.a, 3, x));
}

QImage transformed(const QImage& premultiplied, const ColorXform& x) {
    // Working on straight colour makes the multiply and add act on the true components; the final
    // conversion re-premultiplies with the new alpha.
    QImage straight = premultiplied.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < straight.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(straight.scanLine(y));
        for (int i = 0; i < straight.width(); ++i) {
            const QRgb p = row[i];
            row[i] = qRgba(channel(qRed(p), 0, x), channel(qGreen(p), 1, x),
                           channel(qBlue(p), 2, x), channel(qAlpha(p), 3, x));
        }
    }
    return straight.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace player
