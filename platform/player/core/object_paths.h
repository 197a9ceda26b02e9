// Display objects named by dot paths from the root ("clip.child"), and where they are drawn now:
// the way a host finds an object of the movie to point at without knowing the movie's insides.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/player/core/stage.h"

namespace player {

// The instance `path` names, each part an instance name compared as scripts compare them;
// nullptr when a part is missing. An empty path is the root.
const Instance* find_path(const Stage& stage, std::string_view path);

// The box around everything the instance at `path` draws now, in stage twips, as the display
// list has it at this moment; nullopt when there is no such instance or it draws nothing (an
// invisible one draws nothing).
std::optional<swf::Rect> bounds_of(const Stage& stage, std::string_view path);

// The dot path of `instance` from the root; empty for the root, and for an instance with an
// unnamed part on its way up, which no path names.
std::string path_of(const Instance& instance);

// The path of the clip or button that a mouse press at (x, y), in stage twips, would go to; empty
// when nothing named takes it there.
std::string mouse_target_path(Stage& stage, double x, double y);

}  // namespace player
