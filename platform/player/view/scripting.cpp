// The one place that knows whether the script runtime was built in.
#include "platform/player/view/scripting.h"

#if KEYPIANO_PLAYER_SCRIPTS
#include "platform/player/core/script/avm1_engine.h"
#endif

namespace player {

bool enable_scripts(Player& player) {
#if KEYPIANO_PLAYER_SCRIPTS
    player.set_script_engine_factory(make_avm1_engine);
    return true;
#else
    (void)player;
    return false;
#endif
}

}  // namespace player
