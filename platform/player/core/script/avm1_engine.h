// Runs a movie's scripts on the AVM1 runtime, with the player's display list as the runtime's
// stage. Give it to a Player as its script engine factory.
#pragma once

#include <memory>

#include "platform/player/avm1/runtime.h"
#include "platform/player/core/player.h"
#include "platform/player/core/script_engine.h"

namespace player {

// The script engine for the movie the player has just started to load.
std::unique_ptr<ScriptEngine> make_avm1_engine(Player& player);
// The same with limits of its own (fuzzing caps the actions of a run as well as its time).
std::unique_ptr<ScriptEngine> make_avm1_engine_with_limits(Player& player,
                                                           const avm1::RuntimeLimits& limits);

}  // namespace player
