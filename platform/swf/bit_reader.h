// Bounded bit-level reader for SWF data: every read checks the bytes left, and the first failure
// sticks (later reads yield zeros) so parsers can check once per structure instead of per field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/swf/result.h"
#include "platform/swf/types.h"

namespace swf {

class BitReader {
  public:
    // `base_offset` is the absolute offset of data[0], used in error reports.
    explicit BitReader(std::span<const std::uint8_t> data, std::size_t base_offset = 0,
                       std::uint8_t swf_version = 8)
        : data_(data), base_(base_offset), version_(swf_version) {}

    bool ok() const { return !error_.has_value(); }
    const Error& error() const { return *error_; }
    // Records a failure at the current position (only the first one is kept).
    void fail(std::string message) { fail_at(offset(), std::move(message)); }
    void fail_at(std::size_t absolute_offset, std::string message);
    // Records a complete error (for example one from a nested tag), context included.
    void fail_with(Error error);

    std::uint8_t swf_version() const { return version_; }
    std::size_t offset() const { return base_ + pos_; }  // absolute offset of the next byte
    // Bytes left after the current partial byte (if any) is skipped.
    std::size_t remaining() const { return data_.size() - pos_ - (bit_ ? 1 : 0); }
    bool at_end() const { return remaining() == 0; }

    void align() {
        if (bit_) {
            bit_ = 0;
            ++pos_;
        }
    }

    // ---- bit fields (most significant bit first) ----
    std::uint32_t ub(unsigned bits);
    std::int32_t sb(unsigned bits);
    Fixed16 fb(unsigned bits) { return Fixed16{sb(bits)}; }
    bool flag() { return ub(1) != 0; }

    // ---- byte-aligned little-endian fields ----
    std::uint8_t u8();
    std::uint16_t u16();
    std::uint32_t u32();
    std::int16_t s16() { return static_cast<std::int16_t>(u16()); }
    Fixed8 fixed8() { return Fixed8{s16()}; }
    Fixed16 fixed16() { return Fixed16{static_cast<std::int32_t>(u32())}; }
    std::uint32_t encoded_u32();
    // The next n bytes (empty and failed when fewer are left).
    std::span<const std::uint8_t> bytes(std::size_t n);
    std::span<const std::uint8_t> rest() { return bytes(remaining()); }
    // Null-terminated; must be UTF-8 from SWF 6 on.
    std::string string();

    // ---- records ----
    Rgba rgb();
    Rgba rgba();
    Rect rect();
    Matrix matrix();
    ColorTransform color_transform(bool with_alpha);

    // A reader over the next n bytes (this one moves past them). Fails if fewer are left.
    BitReader sub(std::size_t n);
    // Takes over the first error of a reader made by sub().
    void absorb(const BitReader& inner) {
        if (!inner.ok() && ok()) error_ = inner.error();
    }

  private:
    bool need(std::size_t n);

    std::span<const std::uint8_t> data_;
    std::size_t base_ = 0;
    std::size_t pos_ = 0;
    unsigned bit_ = 0;  // bits of data_[pos_] already consumed
    std::uint8_t version_ = 8;
    std::optional<Error> error_;
};

// True when `text` is well-formed UTF-8.
bool is_valid_utf8(std::string_view text);

}  // namespace swf
