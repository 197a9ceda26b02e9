// The measuring code the note tests rely on, checked on signals whose figures are known exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "movie/notes/tools/analysis/note_figures.h"

namespace notes {
namespace {

constexpr double kRate = 11025;
constexpr std::size_t kLength = 30528;

// A tone of `partials` (frequency, amplitude) under an envelope, silent before `onset_s`.
std::vector<float> tone(const std::vector<std::pair<double, double>>& partials, double onset_s,
                        const std::function<double(double)>& envelope) {
    std::vector<float> samples(kLength, 0.0f);
    for (std::size_t i = 0; i < kLength; ++i) {
        double t = static_cast<double>(i) / kRate;
        if (t < onset_s) continue;
        double x = 0;
        for (auto [hz, amplitude] : partials) {
            x += amplitude * std::sin(2 * std::numbers::pi * hz * (t - onset_s));
        }
        samples[i] = static_cast<float>(x * envelope(t - onset_s));
    }
    return samples;
}

TEST(NoteFigures, SteadySineGivesItsLevelsAndFrequency) {
    struct Case {
        double hz, amplitude;
    };
    for (Case c : {Case{120.0, 0.5}, Case{454.6, 0.9}, Case{1449.8, 0.25}}) {
        SCOPED_TRACE(c.hz);
        auto samples = tone({{c.hz, c.amplitude}}, 0.3, [](double) { return 1.0; });
        NoteFigures f = measure_note(samples, c.hz, 0);
        EXPECT_NEAR(f.peak_dbfs, 20 * std::log10(c.amplitude), 0.05);
        EXPECT_NEAR(f.rms_1s_dbfs, 20 * std::log10(c.amplitude / std::sqrt(2.0)), 0.05);
        EXPECT_NEAR(cents(f.partial1_hz, c.hz), 0, 0.1);
        EXPECT_NEAR(cents(f.partial1_late_hz, c.hz), 0, 0.1);
        // The first sample above -40 dBFS comes within one period of the onset.
        EXPECT_GE(f.first_audible_s, 0.3);
        EXPECT_LE(f.first_audible_s, 0.3 + 1 / c.hz);
        // A stretch of 256 samples holds no whole number of periods: its level ripples a little,
        // most at low pitch (under 0.5 dB at 120 Hz), far below the 2 dB a swell needs.
        EXPECT_LT(f.decay_swell_db, 0.6);
        EXPECT_LT(f.above_band_db, -60);
    }
}

TEST(NoteFigures, ExponentialDecayFallsTwentyDecibelsWhenExpected) {
    for (double db_per_s : {10.0, 30.0, 100.0}) {
        SCOPED_TRACE(db_per_s);
        auto samples = tone({{300.0, 0.8}}, 0.25,
                            [db_per_s](double t) { return std::pow(10.0, -db_per_s * t / 20); });
        NoteFigures f = measure_note(samples, 300.0, 0);
        EXPECT_NEAR(f.fall_20db_s, 20 / db_per_s, 0.005);
        EXPECT_LT(f.decay_swell_db, 0.1);
        // Between 1.72 s and 2.22 s the level falls by the decay rate (while above the floor).
        if (db_per_s * 2.22 < 80) {
            EXPECT_NEAR(f.before_fade_db, db_per_s * (2.22 - 1.72), 0.2);
        }
        // The last stretch (centred 128 samples before the end) lies where the decay has taken
        // the sine's RMS level, and the loudest stretch is the first whole one after the onset.
        if (db_per_s * 2.6 < 150) {
            const double last_s = static_cast<double>(kLength - 128) / kRate - 0.25;
            const double first_s = 128 / kRate;
            EXPECT_NEAR(f.end_dbfs, 20 * std::log10(0.8 / std::sqrt(2.0)) - db_per_s * last_s, 0.2);
            EXPECT_NEAR(f.end_db, db_per_s * (last_s - first_s), 0.2);
        }
    }
}

TEST(NoteFigures, DipAndSwellAreMeasuredFromTheirLowestPoint) {
    // Level falls 30 dB, then rises 6 dB by 1.0 s, then holds.
    auto envelope = [](double t) {
        double db = t < 0.5 ? -60 * t : (t < 1.0 ? -30 + 12 * (t - 0.5) : -24);
        return std::pow(10.0, db / 20);
    };
    auto samples = tone({{500.0, 0.7}}, 0.25, envelope);
    NoteFigures f = measure_note(samples, 500.0, 0);
    EXPECT_NEAR(f.fall_20db_s, 20.0 / 60, 0.02);
    EXPECT_NEAR(f.swell_after_fall_db, 6, 0.3);
    EXPECT_NEAR(f.decay_swell_db, 6, 0.3);
}

TEST(NoteFigures, PartialBalanceAndContentAboveTheBand) {
    auto samples = tone({{200.0, 0.5},
                         {400.0, 0.5 * std::pow(10.0, -12.0 / 20)},
                         {600.0, 0.5 * std::pow(10.0, -25.0 / 20)},
                         {800.0, 0.5 * std::pow(10.0, -3.0 / 20)}},
                        0.3, [](double) { return 1.0; });
    NoteFigures f = measure_note(samples, 200.0, 0);
    EXPECT_NEAR(f.partial_db[0], -12, 0.3);
    EXPECT_NEAR(f.partial_db[1], -25, 0.3);
    EXPECT_NEAR(f.partial_db[2], -3, 0.3);

    auto bright = tone({{1000.0, 0.5}, {5000.0, 0.5}}, 0.3, [](double) { return 1.0; });
    EXPECT_NEAR(measure_note(bright, 1000.0, 0).above_band_db, -3, 0.5);
}

// Just after the peak, a partial that dies fast weighs as much as it sounds in the 1024 samples
// from the loudest sample under their Hann window: measured over a longer stretch it would read
// several dB lower. Partial 1 holds steady, so each balance is the partial's Hann-weighted mean
// amplitude from the loudest sample on, against partial 1's.
TEST(NoteFigures, PartialsJustAfterThePeakWeighTheFirst1024Samples) {
    struct Partial {
        double db;        // at the onset, against partial 1
        double db_per_s;  // its decay
    };
    struct Case {
        double f1, inharmonicity;
        Partial partials[3];  // 2 to 4
    };
    const Case cases[] = {
        {200.0, 0.0, {{-12, 0}, {-25, 60}, {-3, 120}}},
        {454.6, 6.25e-4, {{-17, 40}, {-20, 150}, {-18, 200}}},
        // A stretched string's partials: partial 4 lies 54 Hz above 4 x f1.
        {900.0, 2e-3, {{-20, 30}, {-28, 0}, {-35, 90}}},
    };
    constexpr double kOnset = 0.3;
    constexpr std::size_t kWindow = 1024;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.f1);
        std::vector<float> samples(kLength, 0.0f);
        for (std::size_t i = 0; i < kLength; ++i) {
            double t = static_cast<double>(i) / kRate - kOnset;
            if (t < 0) continue;
            double x = std::sin(2 * std::numbers::pi * c.f1 * t);
            for (int k = 2; k <= 4; ++k) {
                const Partial& p = c.partials[k - 2];
                double hz =
                    k * c.f1 * std::sqrt((1 + c.inharmonicity * k * k) / (1 + c.inharmonicity));
                x += std::pow(10.0, (p.db - p.db_per_s * t) / 20) *
                     std::sin(2 * std::numbers::pi * hz * t);
            }
            samples[i] = static_cast<float>(0.4 * x);
        }
        NoteFigures f = measure_note(samples, c.f1, c.inharmonicity);
        const double from_onset = f.loudest_sample_s - kOnset;
        ASSERT_GE(from_onset, 0);
        ASSERT_LT(from_onset, 0.1);
        for (int k = 2; k <= 4; ++k) {
            const Partial& p = c.partials[k - 2];
            double weighted = 0, weights = 0;
            for (std::size_t i = 0; i < kWindow; ++i) {
                double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) /
                                                static_cast<double>(kWindow));
                weighted += w * std::pow(10.0, -p.db_per_s * static_cast<double>(i) / kRate / 20);
                weights += w;
            }
            double expected = p.db - p.db_per_s * from_onset + 20 * std::log10(weighted / weights);
            EXPECT_NEAR(f.partial_db[k - 2], expected, 0.3) << "partial " << k;
        }
    }
}

}  // namespace
}  // namespace notes
