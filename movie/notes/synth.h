// The struck-string synthesiser: a note's played samples from its frequency and voice.
#pragma once

#include <vector>

#include "movie/notes/note_set.h"

namespace notes {

// The kNoteSamples samples (full scale = 1) of the note as played, from its first sample: silence
// until the hammer strikes, the attack, the free decay of the strings' partials, and the fade over
// the last half second. The same note gives the same samples on every call.
std::vector<float> synthesize_note(const Note& note);

// Frequency of partial k (1-based) of a string with first partial f1 and inharmonicity B.
double partial_frequency(double f1, double inharmonicity, int k);

}  // namespace notes
