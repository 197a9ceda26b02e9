// Frame stepping, go-tos and the order of display changes, scripts and sounds.
#include <gtest/gtest.h>

#include "tests/platform/player/core/fake_engine.h"
#include "tests/platform/player/core/movie_kit.h"

namespace {

using kit::Rig;

// Root frame 1's script probes "clip" and "clip.inner" before they are placed, yet both are found.
// Scripts therefore run after all of a frame's placements, and the sprite's script follows its
// parent's. Loading shows frame 1, and three ticks show frames 2, 3 and then 1 again.
TEST(Timeline, PlaysWrapsAndRunsScriptsAfterTheFramesPlacements) {
    Rig rig;
    // Frame 1's script stands before the placements it probes, as in the piano movie.
    rig.player.load_movie(
        kit::movie({kit::rect_shape(1, 0, 0, 10, 10),
                    kit::sprite(2, 2,
                                {kit::place(1, 1, "inner"), kit::script({kit::mark("s1")}),
                                 kit::show(), kit::script({kit::mark("s2")}), kit::show()}),
                    kit::script({kit::mark("f1"), kit::mark("?clip"), kit::mark("?clip.inner")}),
                    kit::place(1, 2, "clip"), kit::show(), kit::script({kit::mark("f2")}),
                    kit::show(), kit::script({kit::mark("f3")}), kit::show()},
                   3));
    ASSERT_EQ(rig.player.status(), player::PlayerStatus::Playing) << rig.player.error();
    rig.frames(3);
    std::vector<std::string> expected = {
        "_level0 f1", "_level0 ?clip=found", "_level0 ?clip.inner=found", "_level0.clip s1",
        "_level0 f2", "_level0.clip s2",  // the sprite plays its own timeline
        "_level0 f3", "_level0.clip s1",  // and wraps
        "_level0 f1", "_level0 ?clip=found", "_level0 ?clip.inner=found", "_level0.clip s2"};
    EXPECT_EQ(rig.trace, expected);
    EXPECT_EQ(rig.root().current_frame, 1);
}

// The limits tag is reported each time frame 1 is entered. "init 3" runs only on the first pass,
// "init 2" runs before f2 although it follows it, and a second init script for sprite 2 never
// runs.
TEST(Timeline, InitActionsRunOnceBeforeTheFramesOtherScripts) {
    Rig rig;
    // Sprite 2's init script stands after frame 2's script and still runs first; sprite 3's
    // in frame 1 runs the first time only, though the loop comes back to frame 1.
    swf::UnknownTag limits{65, {0x2c, 0x01, 0x05, 0x00}};  // 300 levels, 5 s
    rig.player.load_movie(kit::movie(
        {kit::sprite(2, 1, {kit::show()}), kit::sprite(3, 1, {kit::show()}), limits,
         kit::script({kit::mark("f1")}), kit::init_script(3, {kit::mark("init 3")}), kit::show(),
         kit::script({kit::mark("f2")}), kit::init_script(2, {kit::mark("init 2")}),
         kit::init_script(2, {kit::mark("init 2 again")}), kit::show()},
        2));
    ASSERT_EQ(rig.player.status(), player::PlayerStatus::Playing) << rig.player.error();
    rig.frames(3);
    const std::vector<std::string> expected = {"limits 300 5",   "_level0 init 3", "_level0 f1",
                                               "_level0 init 2", "_level0 f2",     "limits 300 5",
                                               "_level0 f1",     "_level0 f2"};
    EXPECT_EQ(rig.trace, expected);
}

// Each tick runs f2, whose go-to runs f1 at once. The load's f1 plus three ticks of (f2, f1) gives
// seven lines, and play() leaves the root playing.
TEST(Timeline, GotoFrameAndPlayLoopsLikeALoadingLoop) {
    Rig rig;
    rig.player.load_movie(
        kit::movie({kit::script({kit::mark("f1")}), kit::show(),
                    kit::script({kit::mark("f2"), kit::goto_frame(1), kit::play()}), kit::show(),
                    kit::script({kit::mark("f3")}), kit::show()},
                   3));
    rig.frames(3);
    // The go-to runs frame 1's script at once, so frame 3 is never reached.
    std::vector<std::string> expected = {"_level0 f1", "_level0 f2", "_level0 f1", "_level0 f2",
                                         "_level0 f1", "_level0 f2", "_level0 f1"};
    EXPECT_EQ(rig.trace, expected);
    EXPECT_TRUE(rig.root().playing);
}

// The root is stopped, so at first only "moving" (two frames) needs ticks. After it stops, nothing
// does. The single-frame "still" clip runs its script once, not on every tick.
TEST(Timeline, SingleFrameClipsAndStoppedClipsNeedNoTicks) {
    Rig rig;
    rig.player.load_movie(
        kit::movie({kit::sprite(2, 1, {kit::script({kit::mark("once")}), kit::show()}),
                    kit::sprite(3, 2, {kit::show(), kit::show()}), kit::place(1, 2, "still"),
                    kit::place(2, 3, "moving"), kit::script({kit::stop()}), kit::show()},
                   1));
    EXPECT_TRUE(rig.player.needs_ticks());
    rig.player.stage().stop(*rig.at("moving"));
    EXPECT_FALSE(rig.player.needs_ticks());
    rig.frames(3);
    EXPECT_EQ(std::count(rig.trace.begin(), rig.trace.end(), "_level0.still once"), 1);
}

// A four-frame root timeline exercising every kind of display-list change.
swf::Movie goto_movie() {
    // Frame 1 places shape 1 at depth 1 and sprite 9 at depth 5. Frame 2 moves depth 1 to 10 px,
    // adds shape 2 at depth 2 and starts sound 50. Frame 3 removes depth 2, swaps depth 1 to shape
    // 3 and starts sound 51. Frame 4 adds shape 2 at depth 3.
    return kit::movie({kit::rect_shape(1, 0, 0, 10, 10),
                       kit::rect_shape(2, 0, 0, 20, 20),
                       kit::rect_shape(3, 0, 0, 30, 30),
                       kit::sound(50),
                       kit::sound(51),
                       kit::sprite(9, 3, {kit::show(), kit::show(), kit::show()}),
                       kit::script({kit::stop(), kit::mark("f1")}),
                       kit::place(1, 1, "a"),
                       kit::place(5, 9, "clip"),
                       kit::show(),
                       kit::script({kit::mark("f2")}),
                       kit::move(1, 10, 0),
                       kit::place(2, 2),
                       kit::sound_start(50),
                       kit::show(),
                       kit::script({kit::mark("f3")}),
                       kit::remove(2),
                       kit::replace(1, 3),
                       kit::sound_start(51),
                       kit::show(),
                       kit::script({kit::mark("f4")}),
                       kit::place(3, 2),
                       kit::show()},
                      4);
}

// One go-to and its expected result: the characters by depth, the x of depth 1, the sounds started
// and the script lines traced by the go-to alone.
struct GotoCase {
    const char* name;
    int from, to;
    std::map<swf::Depth, swf::CharacterId> display;  // without the sprite at depth 5
    double depth1_x;                                 // pixels
    std::vector<swf::CharacterId> sounds;
    std::vector<std::string> scripts;
};

// Only the target frame's sounds start, never those of frames passed over. A go-to to the frame
// shown does nothing. Going back rebuilds from frame 1, so depth 1 returns to x 0. Targets past
// the end land on frame 4, and frame 0 acts as frame 1.
TEST(Timeline, GotoRebuildsTheDisplayListOfTheTargetFrame) {
    const GotoCase cases[] = {
        {"forward over a frame", 1, 3, {{1, 3}}, 10, {51}, {"_level0 f3"}},
        {"to the next frame", 1, 2, {{1, 1}, {2, 2}}, 10, {50}, {"_level0 f2"}},
        {"to the frame shown", 1, 1, {{1, 1}}, 0, {}, {}},
        {"back to the start", 3, 1, {{1, 1}}, 0, {}, {"_level0 f1"}},
        {"back over a removal", 4, 2, {{1, 1}, {2, 2}}, 10, {50}, {"_level0 f2"}},
        {"beyond the last frame", 1, 9, {{1, 3}, {3, 2}}, 10, {}, {"_level0 f4"}},
        {"frame 0", 3, 0, {{1, 1}}, 0, {}, {"_level0 f1"}},
    };
    for (const GotoCase& c : cases) {
        SCOPED_TRACE(c.name);
        kit::SoundLog sounds;  // outlives the player, which silences it as it ends
        Rig rig;
        rig.player.set_sound_output(&sounds);
        rig.player.load_movie(goto_movie());
        player::Stage& stage = rig.player.stage();
        stage.goto_frame(rig.root(), c.from, false);
        // Flushes the starting frame's script, so its trace is cleared below and not counted as
        // the go-to's.
        stage.run_queued_actions();
        player::InstanceId clip_id = rig.at("clip")->id;
        // Moving the sprite to its own frame 2 lets the checks below tell a kept instance from a
        // recreated one.
        stage.goto_frame(*rig.at("clip"), 2, false);
        sounds.started.clear();
        rig.trace.clear();

        stage.goto_frame(rig.root(), c.to, false);
        stage.run_queued_actions();

        std::map<swf::Depth, swf::CharacterId> shown;
        for (const auto& [depth, child] : rig.root().children) {
            if (depth != 5) shown[depth] = child->character;
        }
        EXPECT_EQ(shown, c.display);
        // The matrix is in twips, 20 per pixel.
        EXPECT_DOUBLE_EQ(rig.root().child_at(1)->matrix.tx, c.depth1_x * 20);
        EXPECT_EQ(sounds.started, c.sounds);
        EXPECT_EQ(rig.trace, c.scripts);
        // The sprite stands in every frame: it survives the go-to with its own state.
        ASSERT_NE(rig.at("clip"), nullptr);
        EXPECT_EQ(rig.at("clip")->id, clip_id);
        EXPECT_EQ(rig.at("clip")->current_frame, 2);
    }
}

// The key clip has four frames and starts sound 7 in frame 3. Loading shows frame 1, and eight
// ticks visit frames 2, 3, 4, 1, 2, 3, 4, 1, so frame 3 is entered twice.
TEST(Timeline, EnteringAFrameByPlaybackStartsItsSoundsEachTime) {
    kit::SoundLog sounds;  // outlives the player, which silences it as it ends
    Rig rig;
    rig.player.set_sound_output(&sounds);
    rig.player.load_movie(kit::movie(
        {kit::sound(7),
         kit::sprite(4, 4,
                     {kit::show(), kit::show(), kit::sound_start(7), kit::show(), kit::show()}),
         kit::place(1, 4, "key"), kit::show()},
        1));
    EXPECT_EQ(sounds.defined, std::vector<swf::CharacterId>{7});
    rig.frames(8);  // the key clip passes its frame 3 twice
    EXPECT_EQ(sounds.started, (std::vector<swf::CharacterId>{7, 7}));
}

TEST(Timeline, RemovedClipsStopResolvingAndSkipTheirQueuedScripts) {
    Rig rig;
    rig.player.load_movie(kit::movie(
        {kit::sprite(2, 1, {kit::script({kit::mark("child frame 1")}), kit::show()}),
         kit::place(1, 2, "child"), kit::script({kit::stop()}), kit::show(), kit::show()},
        2));
    player::Stage& stage = rig.player.stage();
    player::InstanceId id = rig.at("child")->id;
    ASSERT_NE(stage.find(id), nullptr);
    static const std::uint8_t late[] = {0x96, 6, 0, 0, 'l', 'a', 't', 'e', 0, 0};
    // The same action bytes are queued on the child and on the root. Once the child is removed,
    // only the root's copy runs.
    stage.queue_actions(*rig.at("child"), late);
    stage.queue_actions(rig.root(), late);
    rig.trace.clear();
    stage.remove_child(rig.root(), 1);
    stage.run_queued_actions();
    EXPECT_EQ(stage.find(id), nullptr);
    // The fake engine is told of the removal by instance id.
    EXPECT_TRUE(rig.engine->removed.contains(id));
    EXPECT_EQ(rig.trace, std::vector<std::string>{"_level0 late"});
}

// Sprite 2 places another sprite 2 inside itself, so each level holds a clip named "again". The
// chain must stop somewhere between 10 and 100 levels, and the player must log something.
TEST(Timeline, ASpriteThatContainsItselfIsCutOffNotRecursedForever) {
    Rig rig;
    rig.player.load_movie(kit::movie({kit::sprite(2, 1, {kit::place(1, 2, "again"), kit::show()}),
                                      kit::place(1, 2, "top"), kit::show()},
                                     1));
    int levels = 0;
    for (player::Instance* at = rig.at("top"); at != nullptr; at = at->child_named("again")) {
        ++levels;
    }
    EXPECT_GT(levels, 10);
    EXPECT_LT(levels, 100);
    EXPECT_FALSE(rig.player.log().empty());
}

}  // namespace
