// Bounded bit-level reader for SWF data.
#include "platform/swf/bit_reader.h"

#include "platform/swf/utf8.h"

namespace swf {

// Leaves the context empty and passes through fail_with, so the rule that only the first error is
// kept lives in one place.
void BitReader::fail_at(std::size_t absolute_offset, std::string message) {
    fail_with(Error{std::move(message), absolute_offset, {}});
}

void BitReader::fail_with(Error error) {
    // Failures from reads after the first one return here, so the recorded message and offset stay
    // those of the first fault.
    if (error_) return;
    error_ = std::move(error);
    // Stop all further reads: the position jumps to the end.
    pos_ = data_.size();
    // Clearing bit_ along with moving pos_ to the end keeps remaining() at zero. A leftover
    // partial-byte count would make data_.size() - pos_ - 1 wrap around.
    bit_ = 0;
}

bool BitReader::need(std::size_t n) {
    // Once the reader has failed this returns false without a new message, so the original error
    // is kept.
    if (!ok()) return false;
    if (remaining() < n) {
        fail("unexpected end of data: " + std::to_string(n) + " bytes needed, " +
             std::to_string(remaining()) + " left");
        return false;
    }
    return true;
}

std::uint32_t BitReader::ub(unsigned bits) {
    // A zero-width field returns 0 and consumes nothing, which is valid wherever a record's bit
    // count is 0.
    if (bits == 0 || !ok()) return 0;
    if (bits > 32) {
        fail("bit field of " + std::to_string(bits) + " bits");
        return 0;
    }
    // The bits left, counting only the unread part of the current byte. For example, 3 bytes left
    // with bit_ at 5 gives 3*8-5 = 19.
    std::size_t available = (data_.size() - pos_) * 8 - bit_;
    if (available < bits) {
        fail("unexpected end of data inside a bit field");
        return 0;
    }
    std::uint64_t value = 0;
    while (bits > 0) {
        unsigned left_in_byte = 8 - bit_;
        // Each pass takes as many bits as the current byte still has, from its high end. For
        // example, with bit_ at 5 and a 6-bit field, the low 3 bits of this byte are taken (shift
        // 0), then the top 3 bits of the next byte (shift 5).
        unsigned take = bits < left_in_byte ? bits : left_in_byte;
        unsigned shift = left_in_byte - take;
        std::uint32_t chunk = (data_[pos_] >> shift) & ((1u << take) - 1);
        value = (value << take) | chunk;
        bits -= take;
        bit_ += take;
        if (bit_ == 8) {
            bit_ = 0;
            ++pos_;
        }
    }
    return static_cast<std::uint32_t>(value);
}

std::int32_t BitReader::sb(unsigned bits) {
    std::uint32_t raw = ub(bits);
    // A 0-bit field is 0, and a 32-bit field is already in two's complement, so only narrower
    // fields need sign extension.
    if (bits == 0 || bits >= 32) return static_cast<std::int32_t>(raw);
    std::uint32_t sign = 1u << (bits - 1);
    // Flipping the sign bit and subtracting it sign-extends the value. With 3 bits, raw 6 (110)
    // gives (6^4)-4 = -2, and raw 3 gives (3^4)-4 = 3.
    return static_cast<std::int32_t>((raw ^ sign) - sign);
}

std::uint8_t BitReader::u8() {
    align();
    if (!need(1)) return 0;
    return data_[pos_++];
}

std::uint16_t BitReader::u16() {
    align();
    if (!need(2)) return 0;
    // Little-endian: the first byte is the low half.
    std::uint16_t v = static_cast<std::uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
}

std::uint32_t BitReader::u32() {
    align();
    if (!need(4)) return 0;
    std::uint32_t v = static_cast<std::uint32_t>(data_[pos_]) |
                      (static_cast<std::uint32_t>(data_[pos_ + 1]) << 8) |
                      (static_cast<std::uint32_t>(data_[pos_ + 2]) << 16) |
                      (static_cast<std::uint32_t>(data_[pos_ + 3]) << 24);
    pos_ += 4;
    return v;
}

// Reads 7 bits per byte, lowest group first, while the high bit says another byte follows. For
// example, 0x96 0x01 gives 0x16 | (1 << 7) = 150.
std::uint32_t BitReader::encoded_u32() {
    std::uint32_t value = 0;
    for (unsigned i = 0; i < 5; ++i) {
        // The offset is taken before the read so that an overflow error points at the fifth byte
        // itself.
        std::size_t at = offset();
        std::uint8_t byte = u8();
        // On failure u8 returns 0, which would otherwise end the loop as if it were a valid last
        // byte.
        if (!ok()) return 0;
        // Four bytes carry 28 bits, so the fifth may add only 4 more. Any value above 0x0F,
        // including one with the continuation bit set, cannot fit.
        if (i == 4 && byte > 0x0F) {
            fail_at(at, "EncodedU32 does not fit in 32 bits");
            return 0;
        }
        value |= static_cast<std::uint32_t>(byte & 0x7F) << (7 * i);
        if (!(byte & 0x80)) return value;
    }
    return value;
}

std::span<const std::uint8_t> BitReader::bytes(std::size_t n) {
    align();
    // A failed request returns an empty span. A request for zero bytes also returns an empty span
    // but does not fail.
    if (!need(n)) return {};
    auto out = data_.subspan(pos_, n);
    pos_ += n;
    return out;
}

std::string BitReader::string() {
    align();
    if (!ok()) return {};
    std::size_t start = pos_;
    std::size_t end = start;
    while (end < data_.size() && data_[end] != 0) ++end;
    // Reaching the end of the data without a zero byte fails. The position moves only on success,
    // to just past the terminator.
    if (end == data_.size()) {
        fail("string without a terminating zero byte");
        return {};
    }
    std::string text(reinterpret_cast<const char*>(data_.data() + start), end - start);
    if (version_ >= 6 && !is_valid_utf8(text)) {
        fail("string is not valid UTF-8");
        return {};
    }
    pos_ = end + 1;
    return text;
}

Rgba BitReader::rgb() {
    Rgba c;
    c.r = u8();
    c.g = u8();
    c.b = u8();
    // An RGB record stores no alpha, so the colour is opaque.
    c.a = 255;
    return c;
}

Rgba BitReader::rgba() {
    Rgba c;
    c.r = u8();
    c.g = u8();
    c.b = u8();
    c.a = u8();
    return c;
}

Rect BitReader::rect() {
    align();
    // A 5-bit count gives the width of all four signed coordinates. A count of 0 makes all of them
    // 0 and the record fits in one byte.
    unsigned bits = ub(5);
    Rect r;
    r.x_min = sb(bits);
    r.x_max = sb(bits);
    r.y_min = sb(bits);
    r.y_max = sb(bits);
    // The record ends on a byte boundary, so padding bits in the last byte are skipped.
    align();
    return r;
}

Matrix BitReader::matrix() {
    align();
    Matrix m;
    // Scale and rotate are each preceded by a presence flag and their own 5-bit width. Translation
    // always follows, with no flag.
    if (flag()) {
        unsigned bits = ub(5);
        Matrix::Scale s;
        s.x = fb(bits);
        s.y = fb(bits);
        m.scale = s;
    }
    if (flag()) {
        unsigned bits = ub(5);
        Matrix::Rotate r;
        r.skew0 = fb(bits);
        r.skew1 = fb(bits);
        m.rotate = r;
    }
    unsigned bits = ub(5);
    m.translate_x = sb(bits);
    m.translate_y = sb(bits);
    align();
    return m;
}

ColorTransform BitReader::color_transform(bool with_alpha) {
    align();
    // The add flag comes before the mult flag, but the mult terms are read first. The writer keeps
    // the same order.
    bool has_add = flag();
    bool has_mult = flag();
    // A 4-bit width caps each term at 15 bits, so the int16_t casts lose nothing.
    unsigned bits = ub(4);
    auto terms = [&] {
        ColorTransform::Terms t;
        t.r = static_cast<std::int16_t>(sb(bits));
        t.g = static_cast<std::int16_t>(sb(bits));
        t.b = static_cast<std::int16_t>(sb(bits));
        // Without alpha, t.a keeps whatever value Terms gives it by default.
        if (with_alpha) t.a = static_cast<std::int16_t>(sb(bits));
        return t;
    };
    ColorTransform ct;
    if (has_mult) ct.mult = terms();
    if (has_add) ct.add = terms();
    align();
    return ct;
}

BitReader BitReader::sub(std::size_t n) {
    // The start is taken before bytes() moves on, so the inner reader reports absolute offsets. If
    // this reader has failed, the inner reader is empty and is given the same message, so the
    // caller sees it fail.
    std::size_t start = offset();
    auto span = bytes(n);
    BitReader inner(span, start, version_);
    if (!ok()) inner.fail_at(start, error().message);
    return inner;
}

bool is_valid_utf8(std::string_view text) {
    // Well formed beyond what decoding asks: no overlong forms, no surrogates, nothing past
    // 0x10FFFF.
    static constexpr char32_t kLeast[4] = {0, 0x80, 0x800, 0x10000};
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        char32_t code = 0;
        if (!utf8::decode_next(text, pos, code)) return false;
        // kLeast is indexed by the number of bytes decode_next consumed minus one. A two-byte
        // sequence decoding below 0x80 is overlong and rejected, as are surrogates and values past
        // 0x10FFFF.
        if (code < kLeast[pos - start - 1] || code > 0x10FFFF ||
            (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
    }
    return true;
}

}  // namespace swf
