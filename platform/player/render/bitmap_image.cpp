// Decoding of lossless bitmap data.
#include "platform/player/render/bitmap_image.h"

#include <zlib.h>

#include <algorithm>
#include <string>
#include <vector>

namespace player {
namespace {

// Names the tag as DefineBitsLossless or DefineBitsLossless2 with its id, for the problems list.
swf::Error bitmap_error(const swf::DefineBitsLossless& bitmap, std::string message) {
    return swf::Error{std::move(message), 0,
                      "DefineBitsLossless" + std::string(bitmap.version >= 2 ? "2" : "") + " (id " +
                          std::to_string(bitmap.id) + ")"};
}

// Rounds a row up to a multiple of 4 bytes: a 3-byte colour-mapped row takes 4, a 6-byte 15-bit
// row takes 8.
std::size_t padded(std::size_t row_bytes) {
    return (row_bytes + 3) & ~std::size_t(3);
}

// Clamping each component to alpha keeps the pixel valid when premultiplied; a = 128 with r = 200
// becomes r = 128.
QRgb premultiplied(int a, int r, int g, int b) {
    return qRgba(std::min(r, a), std::min(g, a), std::min(b, a), a);
}

}  // namespace

swf::Result<QImage> decode_bitmap(const swf::DefineBitsLossless& bitmap) {
    const std::size_t width = bitmap.width, height = bitmap.height;
    if (width == 0 || height == 0) return bitmap_error(bitmap, "bitmap has no pixels");
    const bool alpha = bitmap.version >= 2;
    std::size_t palette_bytes = 0, row_bytes = 0;
    switch (bitmap.format) {
        case 3:
            // The table holds color_table_size + 1 entries of RGB, or RGBA in version 2; size 255
            // with alpha is 1024 bytes.
            palette_bytes = (bitmap.color_table_size + 1u) * (alpha ? 4u : 3u);
            row_bytes = padded(width);
            break;
        case 4:
            if (alpha) return bitmap_error(bitmap, "15-bit pixels exist only without alpha");
            row_bytes = padded(width * 2);
            break;
        case 5:
            row_bytes = width * 4;
            break;
        default:
            return bitmap_error(bitmap, "unknown bitmap format " + std::to_string(bitmap.format));
    }
    // Example: a 10×2 colour-mapped version 1 bitmap with a 4-entry table needs 12 + 12·2 = 36
    // bytes.
    const std::size_t expected = palette_bytes + row_bytes * height;
    std::vector<unsigned char> data(expected);
    uLongf produced = static_cast<uLongf>(expected);
    const int status = uncompress(data.data(), &produced, bitmap.zlib_data.data(),
                                  static_cast<uLong>(bitmap.zlib_data.size()));
    // Z_BUF_ERROR: more data than the size says; the pixels we need are all there.
    if ((status != Z_OK && status != Z_BUF_ERROR) || produced < expected) {
        // Fewer bytes than expected are rejected even when zlib reports success.
        return bitmap_error(bitmap, "pixel data is corrupt or short (" + std::to_string(produced) +
                                        " of " + std::to_string(expected) + " bytes)");
    }

    // Every pixel is written below, so the image needs no fill first.
    QImage image(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    const unsigned char* pixels = data.data() + palette_bytes;
    for (std::size_t y = 0; y < height; ++y) {
        const unsigned char* row = pixels + y * row_bytes;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
        for (std::size_t x = 0; x < width; ++x) {
            switch (bitmap.format) {
                case 3: {
                    const std::size_t index = row[x];
                    // An index past the end of the table shows as fully transparent.
                    if (index > bitmap.color_table_size) {
                        out[x] = qRgba(0, 0, 0, 0);
                        break;
                    }
                    // The palette sits at the start of the inflated data, before the pixel rows.
                    const unsigned char* entry = data.data() + index * (alpha ? 4 : 3);
                    out[x] = alpha ? premultiplied(entry[3], entry[0], entry[1], entry[2])
                                   : qRgb(entry[0], entry[1], entry[2]);
                    break;
                }
                case 4: {
                    // The first byte is taken as the high one; five bits each of red, green and
                    // blue are scaled so 31 maps to 255.
                    const unsigned value = unsigned(row[x * 2]) << 8 | row[x * 2 + 1];
                    auto five = [](unsigned v) { return int((v & 31) * 255 / 31); };
                    out[x] = qRgb(five(value >> 10), five(value >> 5), five(value));
                    break;
                }
                default: {
                    const unsigned char* p = row + x * 4;
                    // Byte 0 is alpha in version 2 and unused in version 1; red, green and blue
                    // follow in that order.
                    out[x] = alpha ? premultiplied(p[0], p[1], p[2], p[3]) : qRgb(p[1], p[2], p[3]);
                    break;
                }
            }
        }
    }
    return image;
}

}  // namespace player
