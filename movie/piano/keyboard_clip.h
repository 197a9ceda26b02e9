// The keyboard clip (character 143) and its 26 key clips with their drawings.
#pragma once

#include <vector>

#include "movie/piano/key_table.h"
#include "movie/piano/timeline.h"
#include "platform/swf/tags.h"

namespace piano {

// The four-frame key clip: up look, unchanged, down look with the note's start, up look again.
base::Result<swf::DefineSprite> key_clip(const Key& key);

// The one-frame keyboard clip: the body steps of `body` and the key clips at their depths, all
// placed bottom to top.
base::Result<swf::DefineSprite> keyboard_clip(swf::CharacterId id, const TimelineLayout& body,
                                              const Keyboard& keyboard);

// Every defining tag the keys bring: per key its up drawing, down drawing and clip.
base::Result<std::vector<swf::Tag>> key_characters(const Keyboard& keyboard);

}  // namespace piano
