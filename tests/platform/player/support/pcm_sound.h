// Test helper: a 16-bit mono PCM sound at 22050 Hz holding the given sample values, the form
// that reaches the mixer without decoding.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/swf/tags.h"

namespace player::testing {

// The 16-bit sample for a value in [-1, 1]: k / 32768 is stored exactly, and 1.0 is held at the
// largest sample.
inline std::int16_t to_16_bit(float v) {
    return static_cast<std::int16_t>(std::clamp<long>(std::lround(v * 32768.0f), -32768, 32767));
}

inline swf::DefineSound pcm(swf::CharacterId id, const std::vector<float>& values) {
    swf::DefineSound sound;
    sound.id = id;
    sound.format = swf::SoundFormatByte{swf::SoundFormat::UncompressedLittleEndian, 2, true, false};
    sound.sample_count = static_cast<std::uint32_t>(values.size());
    for (float v : values) {
        const auto s =
            static_cast<std::int16_t>(std::clamp<long>(std::lround(v * 32768.0f), -32768, 32767));
        sound.data.push_back(static_cast<std::uint8_t>(s & 0xFF));
        sound.data.push_back(static_cast<std::uint8_t>((s >> 8) & 0xFF));
    }
    return sound;
}

}  // namespace player::testing
