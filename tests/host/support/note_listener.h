// Which of the piano's keys a stretch of recorded sound starts, judged by the rise of the keys'
// first partials from just before a key press to just after its note's attack. The notes of
// earlier presses still ring, but only the new one rises.
#pragma once

#include <cmath>
#include <cstddef>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/note_frequencies.h"

namespace note_listener {

// Power at `frequency` of the left channel over [start, start + length) seconds, Hann-windowed.
inline double power_at(const std::vector<float>& stereo, int rate, double start, double length,
                       double frequency) {
    const auto first = std::size_t(std::max(0.0, start) * rate);
    const auto count = std::size_t(length * rate);
    const double w = 2 * M_PI * frequency / rate;
    double coefficient = 2 * std::cos(w), s1 = 0, s2 = 0;
    for (std::size_t i = 0; i < count && 2 * (first + i) < stereo.size(); ++i) {
        double window = 0.5 - 0.5 * std::cos(2 * M_PI * double(i) / double(count));
        double s0 = stereo[2 * (first + i)] * window + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return s1 * s1 + s2 * s2 - coefficient * s1 * s2;
}

// The key whose note starts at `press` seconds: of the keys whose first partial rises by 6 dB
// or more, the loudest after the attack (a note's upper partials rise with it, but lie below its
// first partial for the keys from e on); '?' when nothing rises.
inline char key_started_at(const std::vector<float>& stereo, int rate, double press) {
    static const std::map<char, double> frequencies = test_support::note_frequencies();
    char best = '?';
    double loudest = 0;
    for (const auto& [key, frequency] : frequencies) {
        double before = power_at(stereo, rate, press, 0.18, frequency);
        double after = power_at(stereo, rate, press + 0.28, 0.18, frequency);
        if (after < 4 * before || after <= loudest) continue;
        loudest = after;
        best = key;
    }
    return best;
}

}  // namespace note_listener
