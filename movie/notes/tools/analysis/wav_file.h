// Writes mono 16-bit PCM WAV files.
#pragma once

#include <filesystem>
#include <span>

#include "platform/swf/result.h"

namespace notes {

// Samples at full scale 1, clipped to 16 bits.
swf::Status write_wav(const std::filesystem::path& path, std::span<const float> samples, int rate);

}  // namespace notes
