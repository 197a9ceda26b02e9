// Colour transforms applied to colours and images.
#pragma once

#include <QColor>
#include <QImage>

#include "platform/player/scene/scene.h"
#include "platform/swf/types.h"

namespace player {

// c·mult + add per channel, clamped to 0..255.
QColor transformed(const swf::Rgba& color, const ColorXform& xform);

// The image with `xform` applied to every pixel's straight (not premultiplied) colour.
QImage transformed(const QImage& premultiplied, const ColorXform& xform);

}  // namespace player
