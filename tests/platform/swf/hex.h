// Test helper: bytes from a hex string ("bf 03 2c 00"), whitespace ignored.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace swf_test {

// Digits pair in order, high nibble then low, and spaces, newlines and '|' are skipped even
// between the two digits of one byte, so "b f 0|3" gives {0xbf, 0x03}; tabs or any other character
// throw.
inline std::vector<std::uint8_t> hex(std::string_view text) {
    std::vector<std::uint8_t> out;
    int high = -1;
    for (char c : text) {
        int v;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        else if (c == ' ' || c == '\n' || c == '|')
            continue;
        else
            throw std::invalid_argument(std::string("bad hex character ") + c);
        if (high < 0) {
            high = v;
        } else {
            out.push_back(static_cast<std::uint8_t>(high << 4 | v));
            high = -1;
        }
    }
    // A leftover high nibble means an odd digit count, as in "abc".
    if (high >= 0) throw std::invalid_argument("odd number of hex digits");
    return out;
}

// Lower-case pairs joined by single spaces, so comparing strings gives readable test failures, and
// hex(to_hex(b)) gives b back.
inline std::string to_hex(const std::vector<std::uint8_t>& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i) out += ' ';
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

}  // namespace swf_test
