// Turns on the movie's scripts for a player.
#pragma once

#include "platform/player/core/player.h"

namespace player {

// Makes `player` run the scripts of the movies it loads from now on.
void enable_scripts(Player& player);

}  // namespace player
