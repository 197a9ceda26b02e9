// Lossless bitmap decoding: every pixel format, and data that cannot be decoded.
#include "platform/player/render/bitmap_image.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <vector>

namespace player {
namespace {

// Compresses raw at zlib level 9 into a buffer of compressBound bytes, the worst case for that
// input length, then shrinks the vector to the length compress2 wrote back through size.
std::vector<std::uint8_t> deflate(const std::vector<std::uint8_t>& raw) {
    uLongf size = compressBound(uLong(raw.size()));
    std::vector<std::uint8_t> out(size);
    compress2(out.data(), &size, raw.data(), uLong(raw.size()), 9);
    out.resize(size);
    return out;
}

// Every tag gets id 9, which the failure test expects in each error message. table_size goes into
// color_table_size unchanged, so a palette of two entries is passed as 1 and a single entry as 0.
swf::DefineBitsLossless bitmap(std::uint8_t version, std::uint8_t format, std::uint16_t width,
                               std::uint16_t height, const std::vector<std::uint8_t>& raw,
                               std::uint8_t table_size = 0) {
    swf::DefineBitsLossless b;
    b.version = version;
    b.id = 9;
    b.format = format;
    b.width = width;
    b.height = height;
    b.color_table_size = table_size;
    b.zlib_data = deflate(raw);
    return b;
}

TEST(BitmapImage, DecodesEveryPixelFormat) {
    struct Case {
        const char* name;
        swf::DefineBitsLossless input;
        std::vector<QRgb> pixels;  // premultiplied, row by row
    } cases[] = {
        {"32-bit XRGB",
         bitmap(1, 5, 2, 1, {0, 255, 0, 0, 0, 1, 2, 3}),
         {qRgb(255, 0, 0), qRgb(1, 2, 3)}},
        {"32-bit premultiplied ARGB",
         bitmap(2, 5, 2, 1, {128, 128, 0, 0, 0, 0, 0, 0}),
         {qRgba(128, 0, 0, 128), qRgba(0, 0, 0, 0)}},
        {"32-bit ARGB, colour above alpha clamped",
         bitmap(2, 5, 1, 1, {10, 200, 5, 20}),
         {qRgba(10, 5, 10, 10)}},
        // Palette of 2 RGB entries; 3 index bytes per row padded to 4.
        {"8-bit colour-mapped RGB",
         bitmap(1, 3, 3, 2, {255, 0, 0, 0, 0, 255, 0, 1, 0, 0, 1, 1, 0, 0}, 1),
         {qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 0, 255),
          qRgb(255, 0, 0)}},
        {"8-bit colour-mapped RGBA, index past the table",
         bitmap(2, 3, 2, 1, {0, 0, 100, 100, 0, 7, 0, 0}, 0),
         {qRgba(0, 0, 100, 100), qRgba(0, 0, 0, 0)}},
        // 15-bit big-endian 0RRRRRGGGGGBBBBB; 2 pixels = 4 bytes per row.
        {"15-bit RGB",
         bitmap(1, 4, 2, 1, {0x7C, 0x00, 0x00, 0x1F}),
         {qRgb(255, 0, 0), qRgb(0, 0, 255)}},
    };
    // In the clamped case the bytes are alpha 10, red 200, green 5 and blue 20, so red and blue
    // come out as 10 and green stays 5. In the 8-bit RGB case the index rows are 0 1 0 and 1 1 0,
    // each followed by one pad byte.
    for (const Case& c : cases) {
        auto result = decode_bitmap(c.input);
        ASSERT_TRUE(result.ok()) << c.name << ": " << result.error().describe();
        const QImage& image = result.value();
        // The pixel count is compared first, so the indexing loop below never reads past the
        // image.
        ASSERT_EQ(image.width() * image.height(), int(c.pixels.size())) << c.name;
        for (int i = 0; i < int(c.pixels.size()); ++i) {
            // Pixel i is in row i / width at column i % width. Reading the scanline directly gives
            // the stored value, which is compared with the premultiplied expectations.
            const QRgb got = reinterpret_cast<const QRgb*>(
                image.constScanLine(i / image.width()))[i % image.width()];
            EXPECT_EQ(got, c.pixels[i]) << c.name << " pixel " << i;
        }
    }
}

TEST(BitmapImage, RejectsWhatCannotBeDecoded) {
    swf::DefineBitsLossless corrupt = bitmap(2, 5, 1, 1, {1, 2, 3, 4});
    // Flipping every bit of the fourth byte changes the deflate data after the two-byte zlib
    // header, and this case expects the error to say "corrupt".
    corrupt.zlib_data[3] ^= 0xFF;
    struct Case {
        const char* name;
        swf::DefineBitsLossless input;
        const char* says;
    } cases[] = {
        {"short data", bitmap(2, 5, 4, 4, {1, 2, 3, 4}), "short"},
        {"corrupt stream", corrupt, "corrupt"},
        {"unknown format", bitmap(2, 7, 1, 1, {1, 2, 3, 4}), "format 7"},
        {"15-bit with alpha", bitmap(2, 4, 1, 1, {0, 0, 0, 0}), "15-bit"},
        {"no pixels", bitmap(2, 5, 0, 1, {}), "no pixels"},
    };
    // In the short case, 4 bytes are given where a 4 × 4 image at 4 bytes a pixel needs 64. In the
    // no-pixels case the width is 0.
    for (const Case& c : cases) {
        auto result = decode_bitmap(c.input);
        ASSERT_FALSE(result.ok()) << c.name;
        EXPECT_NE(result.error().describe().find(c.says), std::string::npos)
            << result.error().describe();
        // Each message must also name the tag, whose id is always 9 because bitmap() sets it.
        EXPECT_NE(result.error().describe().find("id 9"), std::string::npos)
            << result.error().describe();
    }
}

}  // namespace
}  // namespace player
