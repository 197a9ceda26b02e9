// Converting a whole sound to the output rate, off the audio thread.
#pragma once

#include <span>
#include <vector>

namespace player {

// Resamples interleaved `channels`-channel audio from `in_rate` to `out_rate` with a
// Kaiser-windowed sinc (64 taps at the lower of the two rates, about 80 dB of stopband
// attenuation, passband to 90 % of the lower Nyquist frequency). Equal rates copy the samples.
std::vector<float> resample(std::span<const float> samples, int channels, int in_rate,
                            int out_rate);

}  // namespace player
