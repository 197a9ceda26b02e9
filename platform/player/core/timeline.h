// A timeline as the player walks it: the control tags of each frame (placements, removals,
// scripts, sound starts), split at ShowFrame. The root timeline grows while its file loads; a
// sprite's timeline is complete from the start.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/swf/tags.h"

namespace player {

struct Timeline {
    // The frame count the file declares (header or DefineSprite).
    std::uint16_t declared_frames = 0;
    // Control tags of each complete frame, in file order; frames[0] is frame 1.
    std::vector<std::vector<const swf::Tag*>> frames;
    // True once no more frames can arrive.
    bool complete = false;
    // Keeps the tags the frames point into alive.
    std::vector<std::shared_ptr<const swf::Tag>> owners;

    std::uint16_t frames_loaded() const { return static_cast<std::uint16_t>(frames.size()); }

    // The frame count scripts see (_totalframes): the declared count, or what the file really
    // holds once it is complete and says otherwise.
    std::uint16_t total_frames() const {
        if (complete && !frames.empty()) return frames_loaded();
        return declared_frames > 0 ? declared_frames : frames_loaded();
    }

    // Builds a sprite's timeline from its tag stream. Tags after the last ShowFrame form one
    // more frame only if the sprite declares it.
    static std::shared_ptr<const Timeline> from_sprite(std::shared_ptr<const swf::Tag> sprite_tag);
};

}  // namespace player
