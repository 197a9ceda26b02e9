// Flattening the display-list tree into the draw list a renderer paints, and finding which part
// of the stage changed between two pictures.
#pragma once

#include "platform/player/core/stage.h"
#include "platform/player/scene/scene.h"

namespace player {

// The picture of the stage now: every visible instance back to front, masks bracketed by
// BeginMask / EndMaskShape / EndMask, edit texts showing their variables' current values.
Scene build_scene(Stage& stage, const swf::Rect& frame, swf::Rgba background);

// The stage area (twips) that differs between two pictures of the same movie: the boxes of the
// items between their common beginning and common end. Empty when they are equal; the whole
// frame when the background changed.
swf::Rect changed_area(const Scene& before, const Scene& after, const Dictionary& dictionary);

}  // namespace player
