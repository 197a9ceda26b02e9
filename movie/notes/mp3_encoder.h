// Encodes a played note into the MP3 stream of its note sound.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/base/result.h"

namespace notes {

// The MP3 frames for kNoteSamples samples at 11025 Hz (full scale = 1): silence of kLeadPadding
// samples before and kTailPadding after, 16 kbit/s mono, band-limited to kBandLimitHz, no Info
// frame. Fails unless the encoder gives exactly kFrameCount frames of kFrameBytes bytes, each
// starting with kFrameHeader. The same samples always give the same bytes.
base::Result<std::vector<std::uint8_t>> encode_note_mp3(std::span<const float> note);

}  // namespace notes
