// The struck-string synthesiser's attack: where the loudest sample of a strike falls, with and
// without the hammer's knock, checked on single notes built for the purpose.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "movie/notes/note_format.h"
#include "movie/notes/note_set.h"
#include "movie/notes/synth.h"

namespace notes {
namespace {

// A nearly pure tone whose first string is almost all prompt, dying within a few milliseconds.
Note strike(double attack_ms, double prompt_rise_ms) {
    Note note;
    note.letter = 'r';
    note.frequency = 1000;
    Voice& v = note.voice;
    v.peak_dbfs = -6;
    v.partial_db[0] = v.partial_db[1] = v.partial_db[2] = -60;
    v.prompt_share = 0.95;
    v.prompt_decay_s = 0.004;
    v.prompt_rise_ms = prompt_rise_ms;
    v.string1_decay_s = 0.5;
    v.string2_level_db = -60;
    v.string2_decay_s = 1.0;
    v.strings = Strings::Unison;
    v.attack_ms = attack_ms;
    v.onset_s = 0.25;
    v.fade_db = 15;
    return note;
}

double loudest_sample_s(const std::vector<float>& samples) {
    std::size_t loudest = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(samples[i]) > std::abs(samples[loudest])) loudest = i;
    }
    return static_cast<double>(loudest) / kSampleRate;
}

TEST(Synth, TheKnockPeaksAsTheHammerLeavesTheString) {
    struct Case {
        double attack_ms, rise_ms;
    };
    for (Case c : {Case{20, 3}, Case{28, 5}, Case{35, 8}}) {
        SCOPED_TRACE(testing::Message()
                     << c.attack_ms << " ms contact, " << c.rise_ms << " ms rise");
        std::vector<float> samples = synthesize_note(strike(c.attack_ms, c.rise_ms));
        ASSERT_EQ(samples.size(), kNoteSamples);
        // Within the half period of the tone that holds the envelope's peak.
        EXPECT_NEAR(loudest_sample_s(samples), 0.25 + c.attack_ms / 1000, 0.0006);
        EXPECT_NEAR(
            20 * std::log10(std::abs(
                     samples[static_cast<std::size_t>(loudest_sample_s(samples) * kSampleRate)])),
            -6, 0.01);
    }
}

// A prompt that dies within the contact is mostly swallowed by the contact's ramp, so the strings'
// rest comes close to the peak; as a knock it keeps its full height over a rest a twentieth of it.
TEST(Synth, OnlyTheKnockKeepsAFastPromptAboveTheStrings) {
    struct Case {
        double rise_ms;
        double least_db, most_db;  // RMS 40 ms after the contact, against the loudest sample
    };
    for (Case c : {Case{0, -8, 0}, Case{5, -34, -26}}) {
        SCOPED_TRACE(c.rise_ms);
        std::vector<float> samples = synthesize_note(strike(28, c.rise_ms));
        double peak = 0;
        for (float x : samples) peak = std::max(peak, static_cast<double>(std::abs(x)));
        auto from = static_cast<std::size_t>((0.25 + 0.028 + 0.04) * kSampleRate);
        double sum = 0;
        for (std::size_t i = from; i < from + 110; ++i) sum += samples[i] * samples[i];
        double rest_db = 10 * std::log10(sum / 110) - 20 * std::log10(peak);
        EXPECT_GE(rest_db, c.least_db);
        EXPECT_LE(rest_db, c.most_db);
    }
}

TEST(Synth, TheKnockDiesFastAfterItsPeakAndLeavesTheStrings) {
    // 40 ms after its peak the knock (4 ms decay) has fallen by over 80 dB; what sounds then is
    // the first string's rest, a twentieth of the strike, dying with its own 0.5 s decay.
    std::vector<float> samples = synthesize_note(strike(28, 5));
    auto level_at = [&](double s) {
        auto from = static_cast<std::size_t>(s * kSampleRate);
        double sum = 0;
        for (std::size_t i = from; i < from + 110; ++i) sum += samples[i] * samples[i];
        return 10 * std::log10(sum / 110);
    };
    double peak = level_at(0.25 + 0.028 - 0.005);
    double after = level_at(0.25 + 0.028 + 0.04);
    double later = level_at(0.25 + 0.028 + 0.14);
    EXPECT_LT(after, peak - 18);
    EXPECT_NEAR(after - later, 20 * std::log10(std::exp(0.1 / 0.5)), 0.5);
}

}  // namespace
}  // namespace notes
