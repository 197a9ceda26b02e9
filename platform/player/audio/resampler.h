// Converting whole sounds to the output rate, off the audio thread.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace player {

// A conversion from one rate to another with a Kaiser-windowed sinc (64 taps at the lower of the
// two rates, about 80 dB of stopband attenuation, passband to 90 % of the lower Nyquist
// frequency). Its tap weights are worked out once, so one resampler serves every sound of a rate.
class Resampler {
  public:
    Resampler(int in_rate, int out_rate);

    // Resamples interleaved `channels`-channel audio. Equal or invalid rates copy the samples.
    std::vector<float> run(std::span<const float> samples, int channels) const;

  private:
    void fill_weights(double fraction, float* out) const;
    void convolve(const float* padded, std::int64_t out_frames, float* out, std::size_t stride,
                  float* scratch) const;

    std::int64_t in_rate_ = 0, out_rate_ = 0;
    std::int64_t step_ = 1;   // gcd of the rates: output phases repeat every out_rate / step
    std::int64_t reach_ = 0;  // input samples on each side an output depends on
    std::size_t taps_ = 0;    // 2 * reach, rounded up to whole vectors (the rest weigh 0)
    bool cached_ = false;     // one weight set per phase, or one per output sample
    double scale_ = 1;        // input distances in units of the lower rate's sample time
    std::vector<float> kernel_;
    std::vector<float> weights_;  // taps per phase, when cached
};

// Frames that `in_frames` frames at `in_rate` become at `out_rate` (what run() returns).
std::size_t resampled_frames(std::size_t in_frames, int in_rate, int out_rate);

// One-off conversion: Resampler(in_rate, out_rate).run(samples, channels).
std::vector<float> resample(std::span<const float> samples, int channels, int in_rate,
                            int out_rate);

}  // namespace player
