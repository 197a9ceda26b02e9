// Resampling quality: a tone keeps its level and leaves no image or alias above -60 dB.
#include "platform/player/audio/resampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/platform/player/audio/spectrum.h"

namespace player {
namespace {

std::vector<float> sine(double hz, double amplitude, int rate, std::size_t frames) {
    std::vector<float> out(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        out[i] = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hz * i / rate));
    }
    return out;
}

TEST(Resampler, ToneKeepsItsLevelAndLeavesNoImages) {
    struct Case {
        int in_rate, out_rate;
        double hz;
    };
    const Case cases[] = {
        {11025, 48000, 1000},  // the note sounds on a common device
        {11025, 48000, 4300},  // their highest content, near the images of the upsampler
        {11025, 44100, 2500}, {44100, 22050, 5000},  // downsampling keeps what fits
        {22050, 48000, 9000},
        {11025, 44101, 3000},  // no common step: weights per output sample
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.in_rate) + " -> " + std::to_string(c.out_rate) + " at " +
                     std::to_string(c.hz) + " Hz");
        auto in = sine(c.hz, 0.5, c.in_rate, static_cast<std::size_t>(c.in_rate));
        auto out = resample(in, 1, c.in_rate, c.out_rate);
        ASSERT_EQ(out.size(), static_cast<std::size_t>(c.out_rate));
        const std::size_t size = 16384;
        auto m = testing::magnitude_spectrum(out, (out.size() - size) / 2, size);
        const double bin_hz = static_cast<double>(c.out_rate) / size;
        auto tone_bin = static_cast<std::size_t>(std::lround(c.hz / bin_hz));
        double tone = *std::max_element(m.begin() + tone_bin - 2, m.begin() + tone_bin + 3);
        // Level over the middle half second, away from the edges of the sound.
        double power = 0;
        const std::size_t quarter = out.size() / 4;
        for (std::size_t i = quarter; i < 3 * quarter; ++i) power += out[i] * out[i];
        EXPECT_NEAR(10 * std::log10(power / (2 * quarter) / (0.5 * 0.5 / 2)), 0, 0.05);
        double worst = 0;
        for (std::size_t i = 0; i < m.size(); ++i) {
            if (i + 8 < tone_bin || i > tone_bin + 8) worst = std::max(worst, m[i]);
        }
        EXPECT_LT(20 * std::log10(worst / tone), -60);
    }
}

TEST(Resampler, DownsamplingRemovesWhatNoLongerFits) {
    auto in = sine(15000, 0.5, 44100, 44100);
    auto out = resample(in, 1, 44100, 22050);
    auto m = testing::magnitude_spectrum(out, 2048, 8192);
    double loudest = *std::max_element(m.begin(), m.end());
    EXPECT_LT(20 * std::log10(loudest / (0.5 * 8192 / 4)), -60);  // its alias would be at 7050 Hz
}

TEST(Resampler, EqualRatesCopyAndStereoStaysApart) {
    std::vector<float> stereo = {0.1f, -0.1f, 0.2f, -0.2f, 0.3f, -0.3f};
    EXPECT_EQ(resample(stereo, 2, 11025, 11025), stereo);

    // A left-only tone stays on the left.
    auto tone = sine(1000, 0.5, 11025, 11025);
    std::vector<float> left_only(tone.size() * 2, 0.0f);
    for (std::size_t i = 0; i < tone.size(); ++i) left_only[2 * i] = tone[i];
    auto out = resample(left_only, 2, 11025, 48000);
    ASSERT_EQ(out.size(), 2 * 48000u);
    double left = 0, right = 0;
    for (std::size_t i = 0; i < out.size(); i += 2) {
        left = std::max(left, std::abs(static_cast<double>(out[i])));
        right = std::max(right, std::abs(static_cast<double>(out[i + 1])));
    }
    EXPECT_NEAR(left, 0.5, 0.01);
    EXPECT_EQ(right, 0.0);
}

}  // namespace
}  // namespace player
