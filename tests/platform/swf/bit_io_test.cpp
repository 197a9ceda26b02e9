// The bit-level reader and writer: field encodings, smallest bit counts and bounds checks.
#include <gtest/gtest.h>

#include <limits>

#include "platform/swf/bit_reader.h"
#include "platform/swf/bit_writer.h"
#include "tests/platform/swf/hex.h"

namespace swf {
namespace {

using swf_test::hex;
using swf_test::to_hex;

// signed_bits is the smallest two's-complement width that holds the value, and 0 needs none. 255
// needs 8 magnitude bits plus a sign, 9 in all, and 9 bits reach down to -256, so only -257 needs
// 10. unsigned_bits has no sign bit, so 255 takes 8 and 256 takes 9.
TEST(BitCounts, SmallestFieldWidths) {
    struct Case {
        std::int32_t value;
        unsigned signed_width;
    };
    const Case cases[] = {{0, 0},
                          {1, 2},
                          {-1, 1},
                          {2, 3},
                          {-2, 2},
                          {-3, 3},
                          {255, 9},
                          {-256, 9},
                          {-257, 10},
                          {960, 11},
                          {-960, 11},
                          {std::numeric_limits<std::int32_t>::max(), 32},
                          {std::numeric_limits<std::int32_t>::min(), 32}};
    for (const Case& c : cases) EXPECT_EQ(signed_bits(c.value), c.signed_width) << c.value;
    EXPECT_EQ(unsigned_bits(0), 0u);
    EXPECT_EQ(unsigned_bits(1), 1u);
    EXPECT_EQ(unsigned_bits(255), 8u);
    EXPECT_EQ(unsigned_bits(256), 9u);
    EXPECT_EQ(unsigned_bits(0xFFFFFFFFu), 32u);
}

TEST(BitReader, FieldsAcrossByteBoundaries) {
    // 101 | 111111 | 1 0110 0000 | pad: UB[3]=5, SB[6]=-1 (all ones), UB[9]=0x160, then
    // a byte-aligned UI16 after the partial byte.
    auto bytes = hex("bf d8 00 | 34 12");
    BitReader r(bytes);
    EXPECT_EQ(r.ub(3), 5u);
    EXPECT_EQ(r.sb(6), -1);
    EXPECT_EQ(r.ub(9), 0x160u);
    // u16 first aligns to the next byte, skipping the last 6 bits of the third byte (3 + 6 + 9 =
    // 18 bits used of 24). It then reads 34 12 low byte first as 0x1234.
    EXPECT_EQ(r.u16(), 0x1234);
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(r.at_end());
}

TEST(BitReader, ReadsFixedPointAndLittleEndian) {
    auto bytes = hex("00 0c | 00 80 ff ff | 78 56 34 12");
    BitReader r(bytes);
    // fixed8 is 8.8 stored low byte first, so 00 0C is 0x0C00 / 256 = 12.0. fixed16 reads 00 80 FF
    // FF as the signed 32-bit 0xFFFF8000 = -32768, and -32768 / 65536 = -0.5.
    EXPECT_EQ(r.fixed8().value(), 12.0);
    EXPECT_EQ(r.fixed16().value(), -0.5);
    EXPECT_EQ(r.u32(), 0x12345678u);
    EXPECT_TRUE(r.ok());
}

TEST(BitIo, EncodedU32BothWays) {
    struct Case {
        std::uint32_t value;
        const char* bytes;
    };
    // Seven bits go in each byte, low group first, and the high bit is set when another byte
    // follows. 300 has low bits 0x2C, which becomes AC with the flag, followed by 300 >> 7 = 2. A
    // fifth byte holds only the top 4 bits, so 0x0F is its largest value.
    const Case cases[] = {{0, "00"},
                          {127, "7f"},
                          {128, "80 01"},
                          {300, "ac 02"},
                          {0x0FFFFFFF, "ff ff ff 7f"},
                          {0xFFFFFFFF, "ff ff ff ff 0f"}};
    for (const Case& c : cases) {
        BitWriter w;
        w.encoded_u32(c.value);
        EXPECT_EQ(to_hex(w.take()), to_hex(hex(c.bytes)));
        auto bytes = hex(c.bytes);
        BitReader r(bytes);
        EXPECT_EQ(r.encoded_u32(), c.value);
        EXPECT_TRUE(r.ok() && r.at_end());
    }
    auto too_wide = hex("ff ff ff ff 1f");
    // The second argument is the file offset of the first byte, so errors report 100 plus the
    // position. The fifth byte 0x1F sets a bit beyond 32, and the error points at it: 100 + 4 =
    // 104.
    BitReader r(too_wide, 100);
    r.encoded_u32();
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().offset, 104u);
}

TEST(BitIo, RecordsWithSmallestBitCounts) {
    struct Case {
        const char* name;
        Matrix matrix;
        const char* bytes;
    };
    // Each field's bit count is the largest signed_bits among its values. In the scale, -65536
    // needs 17 and 65536 needs 18. In the translate, 10 needs 5 and -3 needs 3, so 5. In the
    // rotate, 1 needs 2 and -1 needs 1.
    const Case cases[] = {
        {"identity", Matrix{}, "00"},
        // HasScale, 18 bits: 1.0 and -1.0; no rotate; translate 5 bits: (10, -3)
        {"scale and translate", Matrix{Matrix::Scale{Fixed16{65536}, Fixed16{-65536}}, {}, 10, -3},
         "c9 00 00 c0 00 05 57 40"},
        // no scale; HasRotate, 2 bits: (1, -1) in raw 16.16 units; translate 0 bits
        {"rotate only", Matrix{{}, Matrix::Rotate{Fixed16{1}, Fixed16{-1}}, 0, 0}, "44 e0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BitWriter w;
        w.matrix(c.matrix);
        ASSERT_TRUE(w.ok());
        EXPECT_EQ(to_hex(w.take()), to_hex(hex(c.bytes)));
        auto bytes = hex(c.bytes);
        BitReader r(bytes);
        EXPECT_TRUE(r.matrix() == c.matrix);
        EXPECT_TRUE(r.ok() && r.at_end());
    }
}

TEST(BitIo, ColourTransformWithoutAlpha) {
    // HasAdd, HasMult, 10 bits: mult (256, 128, 0), add (-255, 0, 255)
    ColorTransform ct{ColorTransform::Terms{256, 128, 0, 0},
                      ColorTransform::Terms{-255, 0, 255, 0}};
    BitWriter w;
    w.color_transform(ct, false);
    auto bytes = w.take();
    EXPECT_EQ(to_hex(bytes), to_hex(hex("e9 00 20 00 0c 04 00 3f c0")));
    BitReader r(bytes);
    EXPECT_TRUE(r.color_transform(false) == ct);
    EXPECT_TRUE(r.at_end());
}

TEST(BitIo, StringsAreTerminatedAndUtf8FromVersion6) {
    auto good = hex("e5 ae 8b 00");
    // The third argument is the SWF version. At 8 a string must be valid UTF-8; at 5 the same
    // bytes pass through unchanged.
    BitReader r(good, 0, 8);
    EXPECT_EQ(r.string(), "\xe5\xae\x8b");
    EXPECT_TRUE(r.ok());

    auto bad = hex("61 e5 ae 00");  // a cut UTF-8 sequence
    BitReader strict(bad, 0, 8);
    strict.string();
    EXPECT_FALSE(strict.ok());
    BitReader old(bad, 0, 5);  // SWF 5 strings are bytes in the system code page
    EXPECT_EQ(old.string(), "a\xe5\xae");
    EXPECT_TRUE(old.ok());

    auto open = hex("61 62");
    BitReader unterminated(open, 10);
    unterminated.string();
    ASSERT_FALSE(unterminated.ok());
    EXPECT_NE(unterminated.error().message.find("terminating zero"), std::string::npos);
    // The offset is 10, the base offset, which is where the string starts rather than where the
    // data ran out.
    EXPECT_EQ(unterminated.error().offset, 10u);

    BitWriter w(8);
    w.string(std::string("a\0b", 3));
    // The writer refuses an embedded NUL, because the reader would end the string there.
    EXPECT_FALSE(w.ok());
}

TEST(BitReader, NeverReadsPastTheEndAndTheFirstErrorSticks) {
    auto bytes = hex("ff 01");
    BitReader r(bytes, 50);
    // ub(12) takes FF and the high nibble of 01, giving 0xFF0. u32 then aligns to byte 2, which is
    // past the end, so the error lands at 50 + 2 = 52.
    EXPECT_EQ(r.ub(12), 0xFF0u);
    EXPECT_EQ(r.u32(), 0u);  // aligned to byte 2: nothing left
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().offset, 52u);
    EXPECT_NE(r.error().message.find("4 bytes needed, 0 left"), std::string::npos);
    // After the first error, every read gives zero or empty, and the recorded error stays
    // unchanged.
    EXPECT_EQ(r.u8(), 0);
    EXPECT_EQ(r.ub(7), 0u);
    EXPECT_EQ(r.error().offset, 52u);  // still the first error
    EXPECT_TRUE(r.bytes(1).empty());

    auto one = hex("80");
    BitReader bits(one);
    // Nine bits from a one-byte buffer fail, even though the first 8 bits exist.
    bits.ub(9);
    EXPECT_FALSE(bits.ok());

    auto four = hex("01 02 03 04");
    BitReader outer(four, 0);
    // sub(2) moves the next 2 bytes from outer into a reader bounded to them, keeping file
    // offsets. The inner overrun reports offset 2, and outer continues from byte 2.
    BitReader inner = outer.sub(2);
    EXPECT_EQ(inner.u16(), 0x0201);
    inner.u8();
    EXPECT_FALSE(inner.ok());
    EXPECT_EQ(inner.error().offset, 2u);
    EXPECT_EQ(outer.u16(), 0x0403);  // the sub-reader could not reach these bytes
}

TEST(BitWriter, RefusesValuesThatDoNotFit) {
    struct Case {
        const char* name;
        void (*write)(BitWriter&);
    };
    // Each case writes a value that is wider than its field. 8 needs 4 bits. Three signed bits
    // hold only -4..3. The int32 minimum needs 32 signed bits where a rect allows 31. 20000 needs
    // 16 where a colour transform allows 15. 70000 exceeds 65535.
    const Case cases[] = {
        {"unsigned overflow", [](BitWriter& w) { w.ub(8, 3); }},
        {"signed overflow", [](BitWriter& w) { w.sb(4, 3); }},
        {"nonzero in zero bits", [](BitWriter& w) { w.ub(1, 0); }},
        {"rect beyond 31 bits",
         [](BitWriter& w) {
             w.rect(Rect{std::numeric_limits<Twips>::min(), 0, 0, 0});
         }},
        {"colour transform beyond 15 bits",
         [](BitWriter& w) {
             w.color_transform(ColorTransform{ColorTransform::Terms{20000, 0, 0, 0}, {}}, true);
         }},
        {"alpha in an RGB field",
         [](BitWriter& w) {
             w.rgb(Rgba{1, 2, 3, 4});
         }},
        {"16-bit range", [](BitWriter& w) { w.checked_u16(70000, "width"); }},
    };
    for (const Case& c : cases) {
        BitWriter w;
        c.write(w);
        EXPECT_FALSE(w.ok()) << c.name;
    }
    BitWriter fits;
    fits.ub(7, 3);
    // -4 and 3 are the two ends of the 3-bit signed range, so these are the widest values that
    // still fit.
    fits.sb(-4, 3);
    fits.sb(3, 3);
    EXPECT_TRUE(fits.ok());
    EXPECT_EQ(to_hex(fits.take()), "f1 80");  // 111 100 011 + padding
}

}  // namespace
}  // namespace swf
