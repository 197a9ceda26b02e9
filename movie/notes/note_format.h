// The fixed format of every note sound: rate, length, and the MP3 stream layout it is stored in.
#pragma once

#include <cstddef>
#include <cstdint>

namespace notes {

constexpr int kSampleRate = 11025;
constexpr std::size_t kNoteSamples = 30528;  // 2.769 s: the whole played note
constexpr double kFadeSeconds = 0.5;         // the fade-out at the end of every note
constexpr double kBandLimitHz = 4300;        // no content above this

// The MP3 stream: silence is added around the note so that, with the encoder's delay of 576
// samples and the decoder's of 529, the note's first sample is decoded sample 1633 and the stream
// ends in whole, unpadded 16 kbit/s frames.
constexpr std::size_t kLeadPadding = 528;
constexpr std::size_t kTailPadding = 1152;
constexpr std::int16_t kSeekSamples = 1633;
constexpr std::size_t kFrameBytes = 104;
constexpr std::size_t kFrameCount = 58;
constexpr std::size_t kSamplesPerFrame = 576;
// MPEG-2.5 layer III, 16 kbit/s, 11025 Hz, no CRC, no padding, single channel.
constexpr std::uint8_t kFrameHeader[4] = {0xFF, 0xE3, 0x20, 0xC0};

}  // namespace notes
