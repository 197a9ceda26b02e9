// Clip events: onClipEvent handlers given at placement and the methods clips define, in the
// order the frame runs them; and that a stopped movie keeps ticking while a clip has an
// enter-frame handler.
#include <gtest/gtest.h>

#include "tests/platform/player/core/fake_engine.h"
#include "tests/platform/player/core/movie_kit.h"

namespace {

using player::ClipEvent;

TEST(ClipEvents, EnterFrameRunsBeforeTheFramesScriptsAndLoadAfterTheFirst) {
    kit::Rig rig;
    rig.player.load_movie(kit::movie(
        {kit::sprite(2, 1, {kit::script({kit::mark("sprite frame")}), kit::show()}),
         kit::place_with_events(
             1, 2, "clip",
             {{swf::kClipEventLoad, kit::mark("load")},
              {swf::kClipEventEnterFrame, kit::mark("enterFrame")},
              {swf::kClipEventMouseDown | swf::kClipEventKeyUp, kit::mark("mouse or key")}}),
         kit::script({kit::mark("root frame")}), kit::show()},
        1));
    ASSERT_EQ(rig.player.status(), player::PlayerStatus::Playing) << rig.player.error();
    rig.frames(1);
    rig.player.mouse_down(500, 380);  // over nothing: the event still reaches every clip
    rig.player.key_up(65, 'a');
    const std::vector<std::string> expected = {
        "_level0.clip sprite frame", "_level0.clip load",         "_level0 root frame",
        "_level0.clip enterFrame",   "_level0.clip mouse or key", "keyup",
        "_level0.clip mouse or key"};
    EXPECT_EQ(rig.trace, expected);
}

TEST(ClipEvents, MethodHandlersAndTheTimerTheyNeed) {
    kit::Rig rig;
    rig.setup = [](kit::FakeEngine& engine) {
        engine.handlers["_level0.clip"][ClipEvent::EnterFrame] = nullptr;
        engine.handlers["_level0.clip"][ClipEvent::MouseUp] = nullptr;
    };
    rig.player.load_movie(kit::movie({kit::sprite(2, 1, {kit::show()}), kit::place(1, 2, "clip"),
                                      kit::script({kit::stop()}), kit::show(), kit::show()},
                                     2));
    rig.frames(2);
    // The root is stopped and the clip has one frame, yet frames keep coming for onEnterFrame.
    EXPECT_TRUE(rig.player.needs_ticks());
    rig.player.mouse_up(10, 10);
    const std::vector<std::string> expected = {"_level0.clip enterFrame", "_level0.clip enterFrame",
                                               "_level0.clip mouseUp"};
    EXPECT_EQ(rig.trace, expected);
}

}  // namespace
