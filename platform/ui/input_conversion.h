// The browser box's input events as the player takes them, and back. Kept apart from
// player_input.h so that the host, which includes that, sees nothing of the player.
#pragma once

#include "platform/player/core/input.h"
#include "platform/ui/player_input.h"

namespace ui {

player::Input to_player(const PlayerInput& input);
PlayerInput from_player(const player::Input& input);

}  // namespace ui
