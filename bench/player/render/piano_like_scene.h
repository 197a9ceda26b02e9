// A synthetic picture with the kinds of content of the piano room (the real movie's own frame is
// measured by the core's benchmarks): a tiled floor, a wall with gradient window
// frames and translucent panes, two pots with radial gradients, curved foliage drawn twice, a
// piano body of gradient shapes, 26 keys of three gradient faces with outlines, a front rail, a
// stage surround and a growing mask over a bitmap, on a 550 × 400 px stage.
#pragma once

#include "platform/player/scene/dictionary.h"
#include "platform/player/scene/scene.h"

namespace player::bench {

struct PianoLikeMovie {
    Dictionary dictionary;
    Scene scene;
    std::size_t pressed_key_item = 0;  // index of a key's item in scene.items
};

PianoLikeMovie make_piano_like_movie();

}  // namespace player::bench
