// Test helper: byte buffers written as hex text ("96 04 00 ...").
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace avm1_test {

// Splits the text on whitespace and reads each word as base 16, so single or doubled spaces make
// no difference. A word that is not hex makes std::stoul throw.
inline std::vector<std::uint8_t> hex_bytes(std::string_view text) {
    std::vector<std::uint8_t> out;
    std::istringstream in{std::string(text)};
    std::string word;
    while (in >> word) out.push_back(static_cast<std::uint8_t>(std::stoul(word, nullptr, 16)));
    return out;
}

// Writes lowercase digit pairs joined by single spaces, so a failed comparison of two buffers
// shows the differing bytes in readable form.
inline std::string to_hex(const std::vector<std::uint8_t>& bytes) {
    static const char* kDigits = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i) out += ' ';
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 15];
    }
    return out;
}

}  // namespace avm1_test
