// Decodes a note sound with the decoder the player plays it with.
#pragma once

#include <vector>

#include "platform/base/result.h"
#include "platform/swf/tags.h"

namespace notes {

struct PlayedNote {
    std::vector<float> samples;  // the SampleCount samples after SeekSamples (full scale = 1)
    std::vector<float> after;    // what the stream decodes to beyond them
};

// Decodes an MP3 DefineSound with libmpg123 counting from the first output sample of the first
// frame (no gapless trimming, Info frames ignored), skips SeekSamples and keeps SampleCount
// samples. Fails on a sound that is not mono 11025 Hz MP3 or decodes to too few samples.
base::Result<PlayedNote> play_note_sound(const swf::DefineSound& sound);

}  // namespace notes
