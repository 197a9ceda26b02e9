// Windowed-sinc resampling. The kernel is tabulated finely once per call and interpolated
// linearly, so each output sample costs one multiply-add per tap; the input position of each
// output sample is kept as an exact fraction, so long sounds do not drift.
#include "platform/player/audio/resampler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <numeric>

namespace player {

namespace {

constexpr int kHalfTaps = 32;         // taps on each side, at the lower rate
constexpr int kTableSteps = 512;      // kernel values per unit of the lower rate's sample time
constexpr double kPassband = 0.9;     // share of the lower Nyquist frequency kept
constexpr double kKaiserBeta = 7.86;  // about 80 dB stopband
constexpr std::int64_t kMaxCachedPhases = 4096;

double bessel_i0(double x) {
    double sum = 1, term = 1;
    for (int k = 1; k < 50; ++k) {
        term *= (x / (2 * k)) * (x / (2 * k));
        sum += term;
        if (term < 1e-12 * sum) break;
    }
    return sum;
}

// Kernel h(u) for u in units of the lower rate's sample time, |u| < kHalfTaps.
std::vector<float> kernel_table() {
    std::vector<float> table(kHalfTaps * kTableSteps + 2, 0.0f);
    const double norm = bessel_i0(kKaiserBeta);
    for (std::size_t i = 0; i + 1 < table.size(); ++i) {
        double u = static_cast<double>(i) / kTableSteps;
        double x = u * kPassband;
        double sinc = x == 0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
        double r = u / kHalfTaps;
        double window = r >= 1 ? 0.0 : bessel_i0(kKaiserBeta * std::sqrt(1 - r * r)) / norm;
        table[i] = static_cast<float>(kPassband * sinc * window);
    }
    return table;
}

float kernel_at(const std::vector<float>& table, double u) {
    double position = std::abs(u) * kTableSteps;
    auto index = static_cast<std::size_t>(position);
    if (index + 1 >= table.size()) return 0.0f;
    float fraction = static_cast<float>(position - static_cast<double>(index));
    return table[index] + fraction * (table[index + 1] - table[index]);
}

}  // namespace

std::vector<float> resample(std::span<const float> samples, int channels, int in_rate,
                            int out_rate) {
    if (in_rate == out_rate || in_rate <= 0 || out_rate <= 0 || channels <= 0) {
        return std::vector<float>(samples.begin(), samples.end());
    }
    const auto in_frames = static_cast<std::int64_t>(samples.size()) / channels;
    const auto out_frames = in_frames * out_rate / in_rate;
    // Kernel time is measured at the lower rate: input sample distances scale by `scale`.
    const double scale = std::min(1.0, static_cast<double>(out_rate) / in_rate);
    const double gain = scale;  // downsampling widens the kernel; keep unity gain
    const auto reach = static_cast<std::int64_t>(std::ceil(kHalfTaps / scale));
    const std::vector<float> table = kernel_table();

    // Output positions fall on out_rate / gcd distinct fractions of an input sample: with few
    // enough of them, each fraction's weights are computed once (the common rates have 640 or
    // fewer); otherwise per output sample.
    const std::int64_t step = std::gcd(in_rate, out_rate);
    const std::int64_t phases = out_rate / step;
    const auto taps = static_cast<std::size_t>(2 * reach);
    auto fill_weights = [&](double fraction, float* weights) {
        const std::int64_t first_offset = -reach + 1;
        for (std::size_t j = 0; j < taps; ++j) {
            double distance =
                static_cast<double>(first_offset + static_cast<std::int64_t>(j)) - fraction;
            weights[j] = static_cast<float>(gain) * kernel_at(table, distance * scale);
        }
    };
    const bool cached = phases <= kMaxCachedPhases;
    std::vector<float> weight_table(cached ? static_cast<std::size_t>(phases) * taps : taps);
    if (cached) {
        for (std::int64_t p = 0; p < phases; ++p) {
            fill_weights(static_cast<double>(p * step) / out_rate,
                         weight_table.data() + static_cast<std::size_t>(p) * taps);
        }
    }

    std::vector<float> out(static_cast<std::size_t>(out_frames) * channels, 0.0f);
    for (std::int64_t n = 0; n < out_frames; ++n) {
        // Exact input position: whole part and remainder of n·in_rate / out_rate.
        const std::int64_t scaled = n * in_rate;
        const std::int64_t whole = scaled / out_rate;
        const std::int64_t remainder = scaled % out_rate;
        const float* weights = weight_table.data();
        if (cached) {
            weights += static_cast<std::size_t>(remainder / step) * taps;
        } else {
            fill_weights(static_cast<double>(remainder) / out_rate, weight_table.data());
        }
        const std::int64_t first = whole - reach + 1;
        // Taps that fall outside the sound meet silence.
        const std::size_t j_begin = first < 0 ? static_cast<std::size_t>(-first) : 0;
        const std::size_t j_end = static_cast<std::size_t>(
            std::clamp<std::int64_t>(in_frames - first, 0, static_cast<std::int64_t>(taps)));
        for (int c = 0; c < channels; ++c) {
            float sum = 0;
            const float* in = samples.data() + c;
            for (std::size_t j = j_begin; j < j_end; ++j) {
                sum +=
                    weights[j] *
                    in[static_cast<std::size_t>(first + static_cast<std::int64_t>(j)) * channels];
            }
            out[static_cast<std::size_t>(n * channels + c)] = sum;
        }
    }
    return out;
}

}  // namespace player
