// Lossless bitmaps (DefineBitsLossless, DefineBitsLossless2) as premultiplied ARGB images.
#pragma once

#include <QImage>

#include "platform/swf/result.h"
#include "platform/swf/tags.h"

namespace player {

// Inflates and converts the pixels: 8-bit colour-mapped (RGB or, in version 2, RGBA palettes),
// 15-bit RGB (version 1) and 32-bit (version 1 XRGB, version 2 premultiplied ARGB). Data that is
// short, corrupt or of an unknown format is an error; colour components above their alpha are
// clamped so the image stays a valid premultiplied one.
swf::Result<QImage> decode_bitmap(const swf::DefineBitsLossless& bitmap);

}  // namespace player
