// Measuring played notes: stretch levels from running sums of squares, and partials from
// Hann-windowed, zero-padded FFTs with the peak interpolated on the log magnitude.
#include "movie/notes/tools/analysis/note_figures.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "movie/notes/note_format.h"
#include "movie/notes/synth.h"

namespace notes {

namespace {

constexpr std::size_t kStretch = 256;
constexpr double kRate = kSampleRate;

double db(double ratio) {
    return ratio > 1e-10 ? 20 * std::log10(ratio) : -200.0;
}

// In-place radix-2 FFT; size must be a power of two.
void fft(std::vector<std::complex<double>>& x) {
    const std::size_t n = x.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(x[i], x[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        std::complex<double> step =
            std::polar(1.0, -2 * std::numbers::pi / static_cast<double>(len));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1;
            for (std::size_t k = 0; k < len / 2; ++k, w *= step) {
                std::complex<double> a = x[i + k], b = x[i + k + len / 2] * w;
                x[i + k] = a + b;
                x[i + k + len / 2] = a - b;
            }
        }
    }
}

// Magnitude spectrum of `length` samples from `start`, Hann-windowed, zero-padded to `size`.
std::vector<double> spectrum(std::span<const float> samples, std::size_t start, std::size_t length,
                             std::size_t size) {
    std::vector<std::complex<double>> x(size);
    for (std::size_t i = 0; i < length && start + i < samples.size(); ++i) {
        double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) /
                                        static_cast<double>(length));
        x[i] = w * samples[start + i];
    }
    fft(x);
    std::vector<double> magnitude(size / 2);
    for (std::size_t i = 0; i < magnitude.size(); ++i) magnitude[i] = std::abs(x[i]);
    return magnitude;
}

struct Peak {
    double hz;
    double magnitude;
};

// Largest peak between `low` and `high` Hz, its frequency refined by a parabola through the log
// magnitudes of the three bins around it.
Peak find_peak(const std::vector<double>& magnitude, double low, double high) {
    double bin_hz = kRate / (2.0 * static_cast<double>(magnitude.size()));
    auto first = static_cast<std::size_t>(std::max(1.0, std::floor(low / bin_hz)));
    auto last = std::min(magnitude.size() - 2, static_cast<std::size_t>(std::ceil(high / bin_hz)));
    std::size_t best = first;
    for (std::size_t i = first; i <= last; ++i) {
        if (magnitude[i] > magnitude[best]) best = i;
    }
    double a = std::log(magnitude[best - 1] + 1e-300), b = std::log(magnitude[best] + 1e-300),
           c = std::log(magnitude[best + 1] + 1e-300);
    double denominator = a - 2 * b + c;
    double offset = denominator < 0 ? 0.5 * (a - c) / denominator : 0.0;
    return {(static_cast<double>(best) + offset) * bin_hz, magnitude[best]};
}

// Level of every stretch, indexed by its first sample.
std::vector<double> stretch_levels(std::span<const float> samples) {
    std::vector<double> sums(samples.size() + 1, 0.0);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        sums[i + 1] = sums[i] + static_cast<double>(samples[i]) * samples[i];
    }
    std::vector<double> levels(samples.size() - kStretch + 1);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        levels[i] = db(std::sqrt(std::max(0.0, sums[i + kStretch] - sums[i]) / kStretch));
    }
    return levels;
}

// Largest rise of the level over its lowest point so far, between `from` and `to`.
double largest_rise(const std::vector<double>& levels, std::size_t from, std::size_t to) {
    double lowest = levels[from], rise = 0;
    for (std::size_t i = from; i < to && i < levels.size(); ++i) {
        lowest = std::min(lowest, levels[i]);
        rise = std::max(rise, levels[i] - lowest);
    }
    return rise;
}

// Partials 2 to 4 against partial 1 in the `window` samples from `start`. Each is the largest peak
// within 3 % of where the string's stretch puts it; partial 1 within 5 % of the note's frequency.
void partial_balance(std::span<const float> samples, std::size_t start, std::size_t window,
                     double frequency, double inharmonicity, double (&balance_db)[3]) {
    std::vector<double> magnitude = spectrum(samples, start, window, 4 * window);
    double first = find_peak(magnitude, frequency * 0.95, frequency * 1.05).magnitude;
    for (int k = 2; k <= 4; ++k) {
        double expected = partial_frequency(frequency, inharmonicity, k);
        balance_db[k - 2] =
            db(find_peak(magnitude, expected * 0.97, expected * 1.03).magnitude / first);
    }
}

std::size_t at_seconds(double s) {
    return static_cast<std::size_t>(std::lround(s * kRate));
}

}  // namespace

double rms_dbfs(std::span<const float> samples) {
    if (samples.empty()) return -200.0;
    double sum = 0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    return db(std::sqrt(sum / static_cast<double>(samples.size())));
}

double cents(double frequency, double reference) {
    return 1200 * std::log2(frequency / reference);
}

NoteFigures measure_note(std::span<const float> samples, double frequency, double inharmonicity) {
    NoteFigures f;
    const std::size_t n = samples.size();
    if (n < at_seconds(2.5)) return f;

    std::size_t first_audible = 0, loudest = 0;
    while (first_audible < n && std::abs(samples[first_audible]) <= 0.01f) ++first_audible;
    for (std::size_t i = 0; i < n; ++i) {
        if (std::abs(samples[i]) > std::abs(samples[loudest])) loudest = i;
    }
    f.first_audible_s = static_cast<double>(first_audible) / kRate;
    f.loudest_sample_s = static_cast<double>(loudest) / kRate;
    f.peak_dbfs = db(std::abs(samples[loudest]));
    f.rms_1s_dbfs = rms_dbfs(samples.subspan(
        std::min(first_audible, n), std::min<std::size_t>(kSampleRate, n - first_audible)));

    std::vector<double> levels = stretch_levels(samples);
    std::size_t top =
        static_cast<std::size_t>(std::max_element(levels.begin(), levels.end()) - levels.begin());
    double top_level = levels[top];
    std::size_t quiet = top;
    while (quiet > 0 && levels[quiet] > top_level - 40) --quiet;
    f.attack_rise_s = static_cast<double>(top - quiet) / kRate;
    std::size_t fallen = top;
    while (fallen + 1 < levels.size() && levels[fallen] > top_level - 20) ++fallen;
    f.fall_20db_s = static_cast<double>(fallen - top) / kRate;
    const std::size_t fade_start = n - at_seconds(kFadeSeconds);
    f.decay_swell_db = largest_rise(levels, top, fade_start);
    f.swell_after_fall_db = largest_rise(levels, fallen, fade_start);
    double at_fade = levels[at_seconds(2.22)], before_fade = levels[at_seconds(1.72)];
    f.fade_db = at_fade - levels.back();
    f.before_fade_db = before_fade - at_fade;
    f.end_db = top_level - levels.back();
    f.end_dbfs = levels.back();

    // Partial 1 over 0.74 s, from the loudest sample and from one second later.
    const std::size_t long_window = 8192;
    auto partial1_at = [&](std::size_t start) {
        return find_peak(spectrum(samples, start, long_window, 4 * long_window), frequency * 0.95,
                         frequency * 1.05)
            .hz;
    };
    f.partial1_hz = partial1_at(loudest);
    f.partial1_late_hz = partial1_at(loudest + kSampleRate);

    // The balance of the partials just after the loudest sample.
    const std::size_t after_peak_window = 1024;
    partial_balance(samples, loudest, after_peak_window, frequency, inharmonicity, f.partial_db);

    // Energy above the band limit, from averaged spectra of the whole note.
    const std::size_t short_window = 2048;
    double total = 0, above = 0;
    for (std::size_t start = 0; start + short_window <= n; start += short_window / 2) {
        std::vector<double> m = spectrum(samples, start, short_window, short_window);
        for (std::size_t i = 0; i < m.size(); ++i) {
            double energy = m[i] * m[i];
            total += energy;
            if (static_cast<double>(i) * kRate / short_window > kBandLimitHz + 100) above += energy;
        }
    }
    f.above_band_db = total > 0 ? 10 * std::log10(std::max(above, 1e-30) / total) : -200.0;
    return f;
}

}  // namespace notes
