// Struck-string model. Each note sounds partials 1 to 4 of two strings. Each partial starts with
// its strike level, rises over the hammer's contact time and decays exponentially, higher
// partials faster. The two strings give the note its two-stage decay: the first string is loud
// and dies early (a prompt share of it at once, as the soundboard takes the hammer's energy), the
// second is quieter and rings on. Strings in unison sum to a smooth decay;
// beating strings come nearly into opposition as the first string's sound falls to the second's,
// so the level dips there and swells back. The second string, which carries the note from then on,
// is tuned to the note's frequency; the first lies just enough above it for that opposition. The
// phase swing through the dip pulls the heard pitch down about as much as the first string's
// detuning pulls it up, so partial 1 reads the note's frequency early and late in the note.
// A voice may give the prompt share the shape of the hammer's knock instead: it grows steeply as
// the felt hardens under compression, peaks as the hammer leaves the string at the end of its
// contact, and dies from there. Such a short, sharp strike carries little energy for its peak,
// which lets a soft note keep its body up for long after a loud-looking attack.
#include "movie/notes/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "movie/notes/note_format.h"

namespace notes {

namespace {

constexpr int kPartials = 4;
constexpr double kTwoPi = 2 * std::numbers::pi;

double db_to_gain(double db) {
    return std::pow(10.0, db / 20.0);
}

// Detuning (Hz at partial 1) that brings beating strings to `margin` short of opposition when
// the first string's amplitude has fallen to the second's.
double beat_frequency(const Voice& voice) {
    double level2 = db_to_gain(voice.string2_level_db);
    double crossover_s = std::log((1.0 - voice.prompt_share) / level2) /
                         (1.0 / voice.string1_decay_s - 1.0 / voice.string2_decay_s);
    return (std::numbers::pi - voice.dip_margin_rad) / (kTwoPi * crossover_s);
}

struct StringPartial {
    double amplitude;
    double frequency;
    double phase;
    double decay_per_s;
    bool knock = false;  // the hammer's knock: peaks at the end of contact and decays from there
};

std::vector<StringPartial> string_partials(const Note& note) {
    const Voice& voice = note.voice;
    bool beating = voice.strings == Strings::Beating;
    double detune = beating ? beat_frequency(voice) / note.frequency : 0.0;
    std::vector<StringPartial> partials;
    for (int k = 1; k <= kPartials; ++k) {
        double frequency = partial_frequency(note.frequency, voice.inharmonicity, k);
        if (frequency >= kBandLimitHz) continue;
        double level = k == 1 ? 1.0 : db_to_gain(voice.partial_db[k - 2]);
        double decay_scale = 1.0 + voice.partial_decay * (k - 1);
        double string1_hz = frequency * (1 + detune);
        partials.push_back({level * voice.prompt_share, string1_hz, 0.0,
                            decay_scale / voice.prompt_decay_s, voice.prompt_rise_ms > 0});
        partials.push_back({level * (1 - voice.prompt_share), string1_hz, 0.0,
                            decay_scale / voice.string1_decay_s});
        partials.push_back({level * db_to_gain(voice.string2_level_db), frequency, 0.0,
                            decay_scale / voice.string2_decay_s});
    }
    return partials;
}

// Hammer contact: the force builds up and the strings take it over smoothly.
double attack_gain(double t, double attack_s) {
    if (t >= attack_s) return 1.0;
    double s = std::sin(std::numbers::pi / 2 * t / attack_s);
    return s * s;
}

// Envelope of one partial before the contact ramp: an exponential decay from the strike, or for
// the knock an exponential rise to the end of contact and a decay from there.
double partial_envelope(const StringPartial& p, double t, double attack_s, double rise_s) {
    if (!p.knock) return std::exp(-p.decay_per_s * t);
    if (t < attack_s) return std::exp((t - attack_s) / rise_s);
    return std::exp(-p.decay_per_s * (t - attack_s));
}

}  // namespace

double partial_frequency(double f1, double inharmonicity, int k) {
    return k * f1 * std::sqrt((1 + inharmonicity * k * k) / (1 + inharmonicity));
}

std::vector<float> synthesize_note(const Note& note) {
    const Voice& voice = note.voice;
    std::vector<double> signal(kNoteSamples, 0.0);
    auto onset = static_cast<std::size_t>(std::lround(voice.onset_s * kSampleRate));
    double attack_s = voice.attack_ms / 1000.0;
    double rise_s = voice.prompt_rise_ms / 1000.0;
    for (const StringPartial& p : string_partials(note)) {
        for (std::size_t i = onset; i < kNoteSamples; ++i) {
            double t = static_cast<double>(i - onset) / kSampleRate;
            signal[i] += p.amplitude * partial_envelope(p, t, attack_s, rise_s) *
                         std::sin(kTwoPi * p.frequency * t + p.phase);
        }
    }
    for (std::size_t i = onset; i < kNoteSamples; ++i) {
        signal[i] *= attack_gain(static_cast<double>(i - onset) / kSampleRate, attack_s);
    }
    // The fade falls evenly in dB to fade_db below at the last sample.
    const auto fade_samples = static_cast<std::size_t>(kFadeSeconds * kSampleRate);
    const std::size_t fade_start = kNoteSamples - fade_samples;
    for (std::size_t i = fade_start; i < kNoteSamples; ++i) {
        double u = static_cast<double>(i - fade_start) / static_cast<double>(fade_samples - 1);
        signal[i] *= db_to_gain(-voice.fade_db * u);
    }
    double peak = 0;
    for (double x : signal) peak = std::max(peak, std::abs(x));
    double scale = peak > 0 ? db_to_gain(voice.peak_dbfs) / peak : 0.0;
    std::vector<float> samples(kNoteSamples);
    std::transform(signal.begin(), signal.end(), samples.begin(),
                   [scale](double x) { return static_cast<float>(x * scale); });
    return samples;
}

}  // namespace notes
