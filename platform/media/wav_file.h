// WAV files of 16-bit PCM, for listening to what the player or the note tools produce.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "platform/base/result.h"

namespace media {

// Interleaved samples (full scale 1, rounded and clipped to 16 bits) as the bytes of a RIFF/WAVE
// file of `channels` channels at `rate` frames per second.
std::vector<std::uint8_t> wav_bytes(std::span<const float> interleaved, int channels, int rate);

// Writes interleaved samples (full scale 1, rounded and clipped to 16 bits) as a RIFF/WAVE file of
// `channels` channels at `rate` frames per second.
base::Status write_wav(const std::filesystem::path& path, std::span<const float> interleaved,
                       int channels, int rate);

}  // namespace media
