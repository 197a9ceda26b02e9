// The choices a user can make that outlast a run. The defaults are the program as it is for a
// user who never chose anything.
#pragma once

#include <cstddef>

#include "host/score/score_cues.h"

namespace settings {

enum class PracticeMode {
    kWaitForMe,  // the piece moves on only on the right key
    kInTime,     // the piece moves on with the beat
};

struct Choices {
    bool prompt_notes = false;                          // notes start at their attack
    std::size_t play_tempo = score::kDefaultTempo;      // index into score::kTempos
    std::size_t practice_tempo = score::kDefaultTempo;  // index into score::kTempos
    PracticeMode practice_mode = PracticeMode::kWaitForMe;
    bool continue_past_mistakes = false;
    bool metronome = false;
    bool speed_up = false;  // a loop's tempo rises after each clean pass
    bool key_labels = false;

    bool operator==(const Choices&) const = default;
};

}  // namespace settings
