// XWD screen files: a big-endian header of 32-bit words, a window name, a colour table, pixels.
#include "xwd_image.h"

#include <QFile>
#include <QtEndian>
#include <bit>

namespace {

// Positions of the header's 32-bit words in file order. kWordCount is how many words are read,
// including those past kColourCount.
enum Word {
    kHeaderSize,
    kFileVersion,
    kPixmapFormat,
    kPixmapDepth,
    kWidth,
    kHeight,
    kXOffset,
    kByteOrder,
    kBitmapUnit,
    kBitmapBitOrder,
    kBitmapPad,
    kBitsPerPixel,
    kBytesPerLine,
    kVisualClass,
    kRedMask,
    kGreenMask,
    kBlueMask,
    kBitsPerRgb,
    kColormapEntries,
    kColourCount,
    kWordCount = 25
};
constexpr quint32 kZPixmap = 2;
constexpr int kColourEntrySize = 12;

// Isolates the masked bits, shifts them down by the mask's trailing zeros and scales them to
// 0–255. Example: mask 0xff0000 and pixel 0x123456 give 0x12, which is 18. A 5-bit mask 0x1f with
// all bits set gives 31 × 255 / 31 = 255.
int channel(quint32 pixel, quint32 mask) {
    if (mask == 0) return 0;
    const quint32 value = (pixel & mask) >> std::countr_zero(mask);
    const quint32 top = mask >> std::countr_zero(mask);
    return int(value * 255 / top);
}

}  // namespace

QImage read_xwd_screen(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray data = file.readAll();
    // The file must hold at least the 25 header words, that is 100 bytes.
    if (data.size() < kWordCount * 4) return {};
    quint32 word[kWordCount];
    for (int i = 0; i < kWordCount; ++i)
        word[i] = qFromBigEndian<quint32>(data.constData() + 4 * i);
    // Only version 7, ZPixmap and 32 bits per pixel are read; anything else gives a null image.
    if (word[kFileVersion] != 7 || word[kPixmapFormat] != kZPixmap || word[kBitsPerPixel] != 32) {
        return {};
    }
    // The pixels start after the header (whose size includes the window name) and after the colour
    // table of 12-byte entries.
    const qint64 pixels_at =
        qint64(word[kHeaderSize]) + qint64(word[kColourCount]) * kColourEntrySize;
    const int width = int(word[kWidth]), height = int(word[kHeight]);
    const qint64 stride = word[kBytesPerLine];
    // Each line must hold `width` 4-byte pixels, and every line must fit inside the file.
    if (width <= 0 || height <= 0 || stride < width * 4 ||
        pixels_at + stride * height > data.size()) {
        return {};
    }
    // A byte-order word of 1 means most significant byte first; any other value is read as
    // little-endian.
    const bool most_significant_first = word[kByteOrder] == 1;
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        const char* line = data.constData() + pixels_at + stride * y;
        for (int x = 0; x < width; ++x) {
            const quint32 pixel = most_significant_first ? qFromBigEndian<quint32>(line + 4 * x)
                                                         : qFromLittleEndian<quint32>(line + 4 * x);
            image.setPixel(x, y,
                           qRgb(channel(pixel, word[kRedMask]), channel(pixel, word[kGreenMask]),
                                channel(pixel, word[kBlueMask])));
        }
    }
    return image;
}
