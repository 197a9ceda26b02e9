// The one place that binds the player to its script runtime.
#include "platform/player/view/scripting.h"

#include "platform/player/core/script/avm1_engine.h"

namespace player {

void enable_scripts(Player& player) {
    player.set_script_engine_factory(make_avm1_engine);
}

}  // namespace player
