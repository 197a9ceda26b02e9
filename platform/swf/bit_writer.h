// Bit-level writer for SWF data. Values that do not fit their field make the writer fail (the
// first failure sticks), so a caller checks once when the structure is done.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/swf/result.h"
#include "platform/swf/types.h"

namespace swf {

// Bits needed to store v as an unsigned field (0 for 0).
unsigned unsigned_bits(std::uint32_t v);
// Bits needed to store v as a signed field (0 for 0, 1 for -1).
unsigned signed_bits(std::int32_t v);

class BitWriter {
  public:
    explicit BitWriter(std::uint8_t swf_version = 8) : version_(swf_version) {}

    bool ok() const { return !error_.has_value(); }
    const Error& error() const { return *error_; }
    void fail(std::string message);
    std::uint8_t swf_version() const { return version_; }

    // Byte count so far, counting a partial byte as whole.
    std::size_t size() const { return out_.size() + (bits_ ? 1 : 0); }
    void align();
    std::vector<std::uint8_t> take() {
        align();
        return std::move(out_);
    }
    const std::vector<std::uint8_t>& data() const { return out_; }

    // ---- bit fields (most significant bit first) ----
    void ub(std::uint32_t v, unsigned bits);
    void sb(std::int32_t v, unsigned bits);
    void fb(Fixed16 v, unsigned bits) { sb(v.raw, bits); }
    void flag(bool v) { ub(v ? 1 : 0, 1); }

    // ---- byte-aligned little-endian fields ----
    void u8(std::uint8_t v);
    void u16(std::uint16_t v);
    void u32(std::uint32_t v);
    void s16(std::int16_t v) { u16(static_cast<std::uint16_t>(v)); }
    void fixed8(Fixed8 v) { s16(v.raw); }
    void fixed16(Fixed16 v) { u32(static_cast<std::uint32_t>(v.raw)); }
    void encoded_u32(std::uint32_t v);
    void bytes(std::span<const std::uint8_t> data);
    // Null-terminated; fails on an embedded zero byte or (SWF 6 on) bad UTF-8.
    void string(std::string_view text);
    // Overwrites a little-endian field written earlier.
    void patch_u16(std::size_t at, std::uint16_t v);
    void patch_u32(std::size_t at, std::uint32_t v);
    static void patch_u32_in(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v);

    // Narrowing helpers: fail (naming `what`) when v is out of range.
    std::uint16_t checked_u16(std::int64_t v, const char* what);
    std::int16_t checked_s16(std::int64_t v, const char* what);
    std::uint8_t checked_u8(std::int64_t v, const char* what);

    // ---- records, with the smallest bit counts ----
    void rgb(Rgba c);  // fails when alpha is not 255: the field has no room for it
    void rgba(Rgba c);
    void rect(const Rect& r);
    void matrix(const Matrix& m);
    void color_transform(const ColorTransform& ct, bool with_alpha);

  private:
    std::vector<std::uint8_t> out_;
    std::uint32_t pending_ = 0;  // bits not yet flushed, right-aligned
    unsigned bits_ = 0;          // how many
    std::uint8_t version_ = 8;
    std::optional<Error> error_;
};

}  // namespace swf
