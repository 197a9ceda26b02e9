// Disassembled action bytes as lines without their byte offsets.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "platform/swf/avm1/disassembler.h"

namespace piano_test {

// "0012  Push 1" becomes "Push 1"; a function body's indentation stays. The constant pool is left
// out: pushes show their strings in place.
inline std::vector<std::string> listing_of(const std::vector<std::uint8_t>& actions) {
    std::istringstream text(swf::avm1::disassemble(std::span<const std::uint8_t>(actions)));
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(text, line)) {
        if (line.size() > 6 && line[4] == ' ' && line[5] == ' ') {
            std::string text = line.substr(6);
            if (text.rfind("ConstantPool", 0) != 0) lines.push_back(text);
        } else {
            lines.push_back(line);  // labels, closing braces, errors
        }
    }
    return lines;
}

}  // namespace piano_test
