// What a played note sounds like, in figures: the levels and times by which note sounds are
// specified and checked. Levels are dBFS (full scale = 1: a full-scale sine has an RMS level of
// -3 dBFS); a stretch is 256 samples (23 ms at 11025 Hz).
#pragma once

#include <span>

namespace notes {

struct NoteFigures {
    double first_audible_s = 0;  // first sample above -40 dBFS
    double loudest_sample_s = 0;
    double peak_dbfs = 0;       // largest sample magnitude
    double rms_1s_dbfs = 0;     // RMS of the second from the first sample above -40 dBFS
    double attack_rise_s = 0;   // stretch level rising from 40 dB below the loudest to it
    double fall_20db_s = 0;     // loudest stretch until a stretch first lies 20 dB below it
    double decay_swell_db = 0;  // largest rise of the level from the loudest stretch to the fade
    double swell_after_fall_db = 0;  // largest rise of the level after the 20 dB fall
    double fade_db = 0;              // level at 2.22 s minus that of the last stretch
    double before_fade_db = 0;       // level at 1.72 s minus that at 2.22 s
    double end_db = 0;               // last stretch below the loudest stretch
    double end_dbfs = 0;             // level of the last stretch
    double partial1_hz = 0;          // partial 1 over 0.74 s from the loudest sample
    double partial1_late_hz = 0;     // the same one second later
    // Partials 2 to 4 just after the peak, against partial 1: over the 93 ms (1024 samples) from
    // the loudest sample, where the prompt's fast-dying share still counts fully.
    double partial_db[3] = {};
    double above_band_db = 0;  // energy above the band limit against the whole note
};

// Measures a played note at 11025 Hz. `frequency` is the note's nominal first partial and
// `inharmonicity` its B, used to find the partials.
NoteFigures measure_note(std::span<const float> samples, double frequency, double inharmonicity);

// RMS level in dBFS of `samples` (-inf dB comes out as -200).
double rms_dbfs(std::span<const float> samples);

// Cents from `reference` to `frequency`.
double cents(double frequency, double reference);

}  // namespace notes
