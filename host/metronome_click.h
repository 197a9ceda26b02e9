// The metronome's click for practising in time: a short, soft tick of the program's own, played
// beside the piano's notes.
#pragma once

#include <cstdint>
#include <vector>

namespace host {

inline constexpr int kClickRate = 22050;

// The click's samples at kClickRate: a bar's first beat (`accented`) sounds higher.
std::vector<std::int16_t> metronome_click(bool accented);

}  // namespace host
