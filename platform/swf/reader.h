// Reading SWF files: whole files, or tag by tag from a growing buffer (for players that show a
// movie while it arrives).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/swf/movie.h"
#include "platform/swf/result.h"

namespace swf {

// Reads a whole file (FWS or CWS). Every error names what was wrong, the tag and the byte
// offset in the uncompressed file.
Result<Movie> read_movie(std::span<const std::uint8_t> file);

// Inflates a CWS file (or copies an FWS one) into the uncompressed form: "FWS" signature, the
// 8-byte header, then the body. Refuses data whose FileLength is implausible.
Result<std::vector<std::uint8_t>> decompress(std::span<const std::uint8_t> file);

// The header fields after the first 8 bytes, read from the uncompressed file. `tags_offset`
// receives where the first tag starts.
Result<Header> read_header(std::span<const std::uint8_t> uncompressed, std::size_t& tags_offset);

// One tag read from `bytes` at `offset`, with the number of bytes it took (header included).
struct TagRead {
    std::uint16_t code = 0;  // 0 is End
    Tag tag;                 // not meaningful for End
    std::size_t size = 0;
};

// Reads the tag at `offset`. Returns std::nullopt when `bytes` ends before the tag does (more
// data may still arrive); an Error when the tag is malformed. `swf_version` selects the string
// encoding and version-dependent fields.
Result<std::optional<TagRead>> read_tag(std::span<const std::uint8_t> bytes, std::size_t offset,
                                        std::uint8_t swf_version);

}  // namespace swf
