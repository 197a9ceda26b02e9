// Writing SWF files and tags. The writer picks the smallest bit counts for every bit field.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/swf/movie.h"
#include "platform/swf/result.h"

namespace swf {

// Writes the whole file, compressed as header.compression says. FileLength is computed from
// what is written; the header's own file_length is ignored. Fails only on values the format
// cannot hold (for example a coordinate beyond the bit-field range).
Result<std::vector<std::uint8_t>> write_movie(const Movie& movie);

// Writes one tag, record header included.
Result<std::vector<std::uint8_t>> write_tag(const Tag& tag, std::uint8_t swf_version);

}  // namespace swf
