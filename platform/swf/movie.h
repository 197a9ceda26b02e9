// A whole SWF file: header and top-level tag stream.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/swf/tags.h"
#include "platform/swf/types.h"

namespace swf {

enum class Compression : std::uint8_t {
    None,  // "FWS"
    Zlib,  // "CWS": everything after the first 8 bytes is one zlib stream
};

struct Header {
    Compression compression = Compression::Zlib;
    std::uint8_t version = 8;
    std::uint32_t file_length = 0;  // uncompressed length including the 8-byte header
    Rect frame_size;
    std::uint16_t frame_rate = 12 << 8;  // 8.8 fixed point, as stored
    std::uint16_t frame_count = 0;
    bool operator==(const Header&) const = default;

    double frames_per_second() const { return frame_rate / 256.0; }
};

struct Movie {
    Header header;
    std::vector<Tag> tags;  // without the closing End tag
    bool operator==(const Movie&) const = default;
};

}  // namespace swf
