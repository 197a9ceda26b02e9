// Turns on the movie's scripts for a player, when the build has the script runtime.
#pragma once

#include "platform/player/core/player.h"

namespace player {

// Makes `player` run the scripts of the movies it loads from now on. Returns false when this
// build has no script runtime (the movies then play without scripts).
bool enable_scripts(Player& player);

}  // namespace player
