// Bit-level writer for SWF data.
#include "platform/swf/bit_writer.h"

#include <algorithm>

#include "platform/swf/bit_reader.h"

namespace swf {

// Counts up to the highest set bit. For example, 5 (101) needs 3 bits.
unsigned unsigned_bits(std::uint32_t v) {
    unsigned n = 0;
    while (v) {
        ++n;
        v >>= 1;
    }
    return n;
}

unsigned signed_bits(std::int32_t v) {
    if (v == 0) return 0;
    // A negative value needs the same number of bits as its complement, plus the sign bit. For
    // example, -1 gives ~(-1) = 0, so 1 bit; -4 gives 3, so 3 bits (range -4..3); 4 needs 4 bits.
    // INT32_MIN gives 32.
    std::uint32_t magnitude =
        v >= 0 ? static_cast<std::uint32_t>(v) : ~static_cast<std::uint32_t>(v);
    return unsigned_bits(magnitude) + 1;
}

void BitWriter::fail(std::string message) {
    // The offset counts a partial byte as whole, the same as size().
    if (!error_) error_ = Error{std::move(message), size(), {}};
}

void BitWriter::align() {
    if (bits_) {
        // pending_ is right-aligned, so it is shifted up to put the written bits at the top of the
        // byte, padded with zero bits. For example, 3 bits 101 become 10100000.
        out_.push_back(static_cast<std::uint8_t>(pending_ << (8 - bits_)));
        pending_ = 0;
        bits_ = 0;
    }
}

void BitWriter::ub(std::uint32_t v, unsigned bits) {
    if (bits == 0) {
        if (v != 0) fail("value " + std::to_string(v) + " written into a 0-bit field");
        return;
    }
    // With bits == 32 every value fits, and testing bits < 32 first avoids a 32-bit shift of a
    // uint32_t, which C++ leaves undefined.
    if (bits > 32 || (bits < 32 && (v >> bits) != 0)) {
        fail("value " + std::to_string(v) + " does not fit in " + std::to_string(bits) + " bits");
        return;
    }
    // Counts i from bits-1 down to 0, so the most significant bit goes out first. This matches
    // BitReader::ub.
    for (unsigned i = bits; i-- > 0;) {
        pending_ = (pending_ << 1) | ((v >> i) & 1u);
        // A whole byte is flushed every 8 bits, so pending_ holds at most 7 bits between calls.
        if (++bits_ == 8) {
            out_.push_back(static_cast<std::uint8_t>(pending_));
            pending_ = 0;
            bits_ = 0;
        }
    }
}

void BitWriter::sb(std::int32_t v, unsigned bits) {
    // The range check comes before masking. signed_bits(0) is 0, so zero fits even a 0-bit field.
    if (signed_bits(v) > bits) {
        fail("value " + std::to_string(v) + " does not fit in a signed " + std::to_string(bits) +
             "-bit field");
        return;
    }
    if (bits == 0) return;
    std::uint32_t raw = static_cast<std::uint32_t>(v);
    // Masking keeps only the field's width of two's complement, so ub sees a value that fits. For
    // example, -2 in 3 bits becomes 0xFFFFFFFE & 7 = 6 (110).
    if (bits < 32) raw &= (1u << bits) - 1;
    ub(raw, bits);
}

void BitWriter::u8(std::uint8_t v) {
    align();
    out_.push_back(v);
}

void BitWriter::u16(std::uint16_t v) {
    align();
    out_.push_back(static_cast<std::uint8_t>(v));
    out_.push_back(static_cast<std::uint8_t>(v >> 8));
}

void BitWriter::u32(std::uint32_t v) {
    align();
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void BitWriter::encoded_u32(std::uint32_t v) {
    align();
    // The do-while writes a single 0x00 for zero. For example, 150 becomes 0x96 0x01, the form
    // BitReader::encoded_u32 reads back.
    do {
        std::uint8_t byte = v & 0x7F;
        v >>= 7;
        if (v) byte |= 0x80;
        out_.push_back(byte);
    } while (v);
}

void BitWriter::bytes(std::span<const std::uint8_t> data) {
    align();
    out_.insert(out_.end(), data.begin(), data.end());
}

void BitWriter::string(std::string_view text) {
    // A zero byte inside the text would end the string early when it is read back.
    if (text.find('\0') != std::string_view::npos) {
        fail("string holds a zero byte");
        return;
    }
    // This is the same rule BitReader::string enforces, so any string written here reads back.
    if (version_ >= 6 && !is_valid_utf8(text)) {
        fail("string is not valid UTF-8");
        return;
    }
    align();
    out_.insert(out_.end(), text.begin(), text.end());
    out_.push_back(0);
}

void BitWriter::patch_u16(std::size_t at, std::uint16_t v) {
    // at() throws std::out_of_range rather than growing the buffer. A partial byte still in
    // pending_ is not yet in out_ and cannot be patched.
    out_.at(at) = static_cast<std::uint8_t>(v);
    out_.at(at + 1) = static_cast<std::uint8_t>(v >> 8);
}

void BitWriter::patch_u32(std::size_t at, std::uint32_t v) {
    patch_u32_in(out_, at, v);
}

void BitWriter::patch_u32_in(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v) {
    // Static, so it can patch a buffer that has already been taken out of a writer.
    for (int i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint16_t BitWriter::checked_u16(std::int64_t v, const char* what) {
    // On failure the value is still cast and returned, so writing can go on. The caller checks
    // ok() once at the end.
    if (v < 0 || v > 0xFFFF)
        fail(std::string(what) + " " + std::to_string(v) + " does not fit in 16 bits");
    return static_cast<std::uint16_t>(v);
}

std::int16_t BitWriter::checked_s16(std::int64_t v, const char* what) {
    if (v < -32768 || v > 32767)
        fail(std::string(what) + " " + std::to_string(v) +
             " does not fit in a signed 16-bit field");
    return static_cast<std::int16_t>(v);
}

std::uint8_t BitWriter::checked_u8(std::int64_t v, const char* what) {
    if (v < 0 || v > 0xFF)
        fail(std::string(what) + " " + std::to_string(v) + " does not fit in 8 bits");
    return static_cast<std::uint8_t>(v);
}

void BitWriter::rgb(Rgba c) {
    // Three bytes are still written after the failure, so the layout stays the same.
    if (c.a != 255) fail("colour with alpha " + std::to_string(c.a) + " where only RGB is stored");
    u8(c.r);
    u8(c.g);
    u8(c.b);
}

void BitWriter::rgba(Rgba c) {
    u8(c.r);
    u8(c.g);
    u8(c.b);
    u8(c.a);
}

void BitWriter::rect(const Rect& r) {
    align();
    // The smallest width that holds all four coordinates.
    unsigned bits = std::max(
        {signed_bits(r.x_min), signed_bits(r.x_max), signed_bits(r.y_min), signed_bits(r.y_max)});
    // The width must fit the 5-bit count field, whose largest value is 31. Only INT32_MIN needs
    // 32. Failing here first gives a clearer message than the one ub would report.
    if (bits > 31) fail("rectangle coordinate beyond the 31-bit range");
    ub(bits, 5);
    sb(r.x_min, bits);
    sb(r.x_max, bits);
    sb(r.y_min, bits);
    sb(r.y_max, bits);
    align();
}

void BitWriter::matrix(const Matrix& m) {
    align();
    flag(m.scale.has_value());
    if (m.scale) {
        // The width is taken from the raw fixed-point values, the ones fb writes.
        unsigned bits = std::max(signed_bits(m.scale->x.raw), signed_bits(m.scale->y.raw));
        if (bits > 31) fail("matrix scale beyond the 31-bit range");
        ub(bits, 5);
        fb(m.scale->x, bits);
        fb(m.scale->y, bits);
    }
    flag(m.rotate.has_value());
    if (m.rotate) {
        unsigned bits =
            std::max(signed_bits(m.rotate->skew0.raw), signed_bits(m.rotate->skew1.raw));
        if (bits > 31) fail("matrix rotation beyond the 31-bit range");
        ub(bits, 5);
        fb(m.rotate->skew0, bits);
        fb(m.rotate->skew1, bits);
    }
    // Translation is always written. When both parts are 0 the width is 0 and only the 5-bit count
    // goes out.
    unsigned bits = std::max(signed_bits(m.translate_x), signed_bits(m.translate_y));
    if (bits > 31) fail("matrix translation beyond the 31-bit range");
    ub(bits, 5);
    sb(m.translate_x, bits);
    sb(m.translate_y, bits);
    align();
}

void BitWriter::color_transform(const ColorTransform& ct, bool with_alpha) {
    align();
    // Multiply and add terms share one width, so it must cover every term in both.
    unsigned bits = 0;
    auto widen = [&](const ColorTransform::Terms& t) {
        bits = std::max({bits, signed_bits(t.r), signed_bits(t.g), signed_bits(t.b)});
        if (with_alpha) bits = std::max(bits, signed_bits(t.a));
    };
    if (ct.mult) widen(*ct.mult);
    if (ct.add) widen(*ct.add);
    // The 4-bit count allows at most 15 bits.
    if (bits > 15) fail("colour transform term beyond the 15-bit range");
    // The add flag comes before the mult flag, but mult terms are written first. This matches
    // BitReader::color_transform.
    flag(ct.add.has_value());
    flag(ct.mult.has_value());
    ub(bits, 4);
    auto terms = [&](const ColorTransform::Terms& t) {
        sb(t.r, bits);
        sb(t.g, bits);
        sb(t.b, bits);
        if (with_alpha) sb(t.a, bits);
    };
    if (ct.mult) terms(*ct.mult);
    if (ct.add) terms(*ct.add);
    align();
}

}  // namespace swf
