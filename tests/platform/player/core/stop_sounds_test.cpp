// A script's StopSounds, run by the real script runtime, silences what the movie started.
#include <gtest/gtest.h>

#include "platform/player/core/player.h"
#include "platform/player/core/script/avm1_engine.h"
#include "platform/swf/avm1/assembler.h"
#include "tests/platform/player/core/fake_engine.h"
#include "tests/platform/player/core/movie_kit.h"

namespace {

TEST(StopSounds, AFrameScriptStopsEverySoundPlaying) {
    swf::avm1::Assembler stop_sounds;
    stop_sounds.op(swf::avm1::Op::StopSounds);
    auto bytes = stop_sounds.finish();
    ASSERT_TRUE(bytes.ok());

    kit::SoundLog sounds;  // outlives the player, which silences it as it ends
    player::Player player;
    player.set_script_engine_factory(player::make_avm1_engine);
    player.set_sound_output(&sounds);
    // Frame 1 starts a sound; frame 2's script stops all sounds.
    player.load_movie(kit::movie({kit::sound(7), kit::sound_start(7), kit::show(),
                                  swf::DoAction{bytes.value()}, kit::show()},
                                 2));
    ASSERT_EQ(sounds.started, std::vector<swf::CharacterId>{7});
    const int stops_before = sounds.stops;

    player.advance(player.frame_interval());
    EXPECT_EQ(player.stage().root().current_frame, 2);
    EXPECT_EQ(sounds.stops, stops_before + 1);
}

}  // namespace
