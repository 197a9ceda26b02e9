// A piece as the key events a player's hands would make: each step's keys go down on its beat
// and up shortly before its last beat ends, so that a repeated key sounds again.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "host/score/score_reader.h"
#include "platform/ui/player_input.h"

namespace score {

struct Tempo {
    double beat_seconds;
};

// The tempos a piece can be played at, slow to fast. One beat is one letter of the score; the
// pieces mostly move in quarter notes, so these are 100, 140 and 190 beats a minute. The menu
// names them (host/piece_playing.cpp).
inline constexpr std::array<Tempo, 3> kTempos{{{0.60}, {0.43}, {0.32}}};
inline constexpr std::size_t kDefaultTempo = 1;

// The part of a beat by which a key goes up before the next step's keys go down.
inline constexpr double kReleaseBeats = 0.2;

struct Cue {
    double time = 0;  // seconds from the first note
    ui::PlayerInput input;
    std::size_t step = 0;  // the step of the piece it belongs to
};

// Every key-down and key-up of the piece, in time order (key-ups before key-downs at one time).
std::vector<Cue> cues_of(const Piece& piece, double beat_seconds);

}  // namespace score
