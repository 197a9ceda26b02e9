// MP3 decoding as the player plays it, shared with the tools that measure what it plays.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/base/result.h"

namespace media {

// Decodes a whole MP3 stream with libmpg123 to interleaved signed 16-bit samples at `rate` with
// `channels` (1 or 2), counting from the first output sample of the first frame: no gapless
// trimming, Info frames ignored. Fails when the decoder cannot start or the stream is damaged.
base::Result<std::vector<std::int16_t>> decode_mp3(std::span<const std::uint8_t> stream, long rate,
                                                   int channels);

}  // namespace media
