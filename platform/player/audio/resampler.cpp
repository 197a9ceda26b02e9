// Windowed-sinc resampling. The kernel is tabulated finely once per call and interpolated
// linearly into one set of tap weights per distinct output phase, so each output sample costs
// one multiply-add per tap; the input position of each output sample is kept as an exact
// fraction, so long sounds do not drift. The input is padded with silence on both sides, so the
// inner loop never checks the sound's edges and runs over whole vectors of taps.
#include "platform/player/audio/resampler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <numeric>

// The tap loop is built twice on x86-64, for the baseline and for AVX2 with FMA, and the loader
// picks the one the machine runs.
// Sanitizer builds go without: their runtime is not up yet when the loader picks.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && \
    !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define KEYPIANO_BEST_VECTORS __attribute__((target_clones("arch=x86-64-v3", "default")))
#else
#define KEYPIANO_BEST_VECTORS
#endif

namespace player {

namespace {

constexpr int kHalfTaps = 32;         // taps on each side, at the lower rate
constexpr int kTableSteps = 512;      // kernel values per unit of the lower rate's sample time
constexpr double kPassband = 0.9;     // share of the lower Nyquist frequency kept
constexpr double kKaiserBeta = 7.86;  // about 80 dB stopband
constexpr std::int64_t kMaxCachedPhases = 4096;

// Eight taps at a time; the compiler maps this onto whatever vector registers the target has.
using Lanes = float __attribute__((vector_size(32)));
constexpr std::size_t kLanes = sizeof(Lanes) / sizeof(float);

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

[[gnu::always_inline]] inline float dot(const float* a, const float* b, std::size_t count) {
    // Two running sums, so consecutive multiply-adds do not wait on each other.
    Lanes even{}, odd{};
    std::size_t j = 0;
    for (; j + 2 * kLanes <= count; j += 2 * kLanes) {
        Lanes a0, b0, a1, b1;
        std::memcpy(&a0, a + j, sizeof(Lanes));
        std::memcpy(&b0, b + j, sizeof(Lanes));
        std::memcpy(&a1, a + j + kLanes, sizeof(Lanes));
        std::memcpy(&b1, b + j + kLanes, sizeof(Lanes));
        even += a0 * b0;
        odd += a1 * b1;
    }
    for (; j < count; j += kLanes) {
        Lanes a0, b0;
        std::memcpy(&a0, a + j, sizeof(Lanes));
        std::memcpy(&b0, b + j, sizeof(Lanes));
        even += a0 * b0;
    }
    even += odd;
    float sum = 0;
    for (std::size_t l = 0; l < kLanes; ++l) sum += even[l];
    return sum;
}

struct PhaseWeights {
    std::int64_t in_rate, out_rate, step;
    std::size_t taps;
    const float* weights;  // taps per phase, phase = (n * in_rate % out_rate) / step
};

// Outputs one period apart (out_rate / step) share their phase and lie in_rate / step inputs
// apart. The phase table is too big for the first-level cache, so the outputs are taken phase by
// phase over a block of periods whose input fits it: each weight row is fetched once per block.
KEYPIANO_BEST_VECTORS
void convolve_by_phase(const PhaseWeights& w, const float* padded, std::int64_t out_frames,
                       float* __restrict out, std::size_t stride) {
    constexpr std::int64_t kPeriodsPerBlock = 32;
    const std::int64_t period = w.out_rate / w.step;
    const std::int64_t advance = w.in_rate / w.step;
    for (std::int64_t block = 0; block < out_frames; block += period * kPeriodsPerBlock) {
        const std::int64_t block_end = std::min(out_frames, block + period * kPeriodsPerBlock);
        for (std::int64_t n0 = block; n0 < std::min(block_end, block + period); ++n0) {
            // Exact input position: whole part and remainder of n·in_rate / out_rate.
            const std::int64_t scaled = n0 * w.in_rate;
            const std::int64_t phase = scaled % w.out_rate / w.step;
            const float* weights = w.weights + static_cast<std::size_t>(phase) * w.taps;
            std::int64_t whole = scaled / w.out_rate;
            for (std::int64_t n = n0; n < block_end; n += period, whole += advance) {
                out[static_cast<std::size_t>(n) * stride] =
                    dot(weights, padded + static_cast<std::size_t>(whole), w.taps);
            }
        }
    }
}

}  // namespace

Resampler::Resampler(int in_rate, int out_rate) : in_rate_(in_rate), out_rate_(out_rate) {
    if (in_rate <= 0 || out_rate <= 0 || in_rate == out_rate) return;  // run() copies
    kernel_ = kernel_table();
    scale_ = std::min(1.0, static_cast<double>(out_rate) / in_rate);
    reach_ = static_cast<std::int64_t>(std::ceil(kHalfTaps / scale_));
    taps_ = (static_cast<std::size_t>(2 * reach_) + kLanes - 1) / kLanes * kLanes;
    step_ = std::gcd(in_rate_, out_rate_);
    // Output positions fall on out_rate / gcd distinct fractions of an input sample. The common
    // rates have 640 or fewer, and each gets its weights once; other rates get them per output.
    const std::int64_t phases = out_rate_ / step_;
    cached_ = phases <= kMaxCachedPhases;
    if (cached_) {
        weights_.assign(static_cast<std::size_t>(phases) * taps_, 0.0f);
        for (std::int64_t p = 0; p < phases; ++p) {
            fill_weights(static_cast<double>(p * step_) / static_cast<double>(out_rate_),
                         weights_.data() + static_cast<std::size_t>(p) * taps_);
        }
    }
}

// Weights of the taps for an output `fraction` of an input sample past input `whole`; tap j
// meets input whole - reach + 1 + j.
void Resampler::fill_weights(double fraction, float* out) const {
    const double gain = scale_;  // downsampling widens the kernel; keep unity gain
    const auto used = static_cast<std::size_t>(2 * reach_);
    for (std::size_t j = 0; j < taps_; ++j) {
        double distance =
            static_cast<double>(-reach_ + 1 + static_cast<std::int64_t>(j)) - fraction;
        out[j] = j < used ? static_cast<float>(gain) * kernel_at(kernel_, distance * scale_) : 0.0f;
    }
}

// One channel: `padded` holds the channel's input with reach - 1 silent samples before it and
// `taps` after it; output n goes to out[n * stride].
void Resampler::convolve(const float* padded, std::int64_t out_frames, float* out,
                         std::size_t stride, float* scratch) const {
    if (cached_) {
        convolve_by_phase({in_rate_, out_rate_, step_, taps_, weights_.data()}, padded, out_frames,
                          out, stride);
        return;
    }
    for (std::int64_t n = 0; n < out_frames; ++n) {
        const std::int64_t scaled = n * in_rate_;
        fill_weights(static_cast<double>(scaled % out_rate_) / static_cast<double>(out_rate_),
                     scratch);
        out[static_cast<std::size_t>(n) * stride] =
            dot(scratch, padded + static_cast<std::size_t>(scaled / out_rate_), taps_);
    }
}

std::vector<float> Resampler::run(std::span<const float> samples, int channels) const {
    if (taps_ == 0 || channels <= 0) return std::vector<float>(samples.begin(), samples.end());
    const auto in_frames = static_cast<std::int64_t>(samples.size()) / channels;
    const auto out_frames = static_cast<std::int64_t>(
        resampled_frames(static_cast<std::size_t>(in_frames), static_cast<int>(in_rate_),
                         static_cast<int>(out_rate_)));
    const auto lead = static_cast<std::size_t>(reach_ - 1);

    std::vector<float> out(static_cast<std::size_t>(out_frames) * channels, 0.0f);
    std::vector<float> padded(lead + static_cast<std::size_t>(in_frames) + taps_, 0.0f);
    std::vector<float> scratch(taps_, 0.0f);
    for (int c = 0; c < channels; ++c) {
        for (std::int64_t i = 0; i < in_frames; ++i) {
            padded[lead + static_cast<std::size_t>(i)] =
                samples[static_cast<std::size_t>(i * channels + c)];
        }
        convolve(padded.data(), out_frames, out.data() + c, static_cast<std::size_t>(channels),
                 scratch.data());
    }
    return out;
}

std::size_t resampled_frames(std::size_t in_frames, int in_rate, int out_rate) {
    if (in_rate <= 0 || out_rate <= 0 || in_rate == out_rate) return in_frames;
    return static_cast<std::size_t>(static_cast<std::int64_t>(in_frames) * out_rate / in_rate);
}

std::vector<float> resample(std::span<const float> samples, int channels, int in_rate,
                            int out_rate) {
    return Resampler(in_rate, out_rate).run(samples, channels);
}

}  // namespace player
