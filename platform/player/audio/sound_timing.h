// When a started sound is first heard: a choice of the player's, for any movie.
#pragma once

namespace player {

enum class SoundTiming {
    kAsAuthored,  // from its first sample, silent lead-in included
    kPrompt,      // from its attack: a leading silence is skipped (an in point still counts)
};

}  // namespace player
