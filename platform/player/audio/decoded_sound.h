// A DefineSound turned into samples: decoding of MP3 and uncompressed PCM.
#pragma once

#include <vector>

#include "platform/swf/result.h"
#include "platform/swf/tags.h"

namespace player {

struct DecodedSound {
    int rate = 0;                // frames per second
    int channels = 1;            // 1 or 2
    std::vector<float> samples;  // interleaved, full scale = 1
    std::size_t frames() const { return samples.size() / static_cast<std::size_t>(channels); }
};

// Decodes a sound's data. MP3 is decoded with libmpg123 from the first output sample of the
// first frame (no gapless trimming, Info frames ignored); SeekSamples are skipped and at most
// SampleCount frames kept (fewer if the stream holds fewer). Uncompressed 8- and 16-bit PCM keep
// SampleCount frames. Other codecs are refused with an error.
swf::Result<DecodedSound> decode_sound(const swf::DefineSound& sound);

}  // namespace player
