// Rehearsing the first frames of a movie: the pictures its timelines alone would show, made
// beside the running movie without touching it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/player/core/player.h"
#include "tests/platform/player/core/fake_engine.h"
#include "tests/platform/player/core/movie_kit.h"

namespace {

std::vector<swf::CharacterId> characters_of(const player::Scene& scene) {
    std::vector<swf::CharacterId> out;
    for (const player::DrawItem& item : scene.items) out.push_back(item.character);
    return out;
}

// A loading screen (shape 1, a sound and a script that stops), then the picture after it
// (shape 2 in a clip that moves on, shape 1 gone), which stays for a third frame.
swf::Movie loading_then_picture() {
    return kit::movie(
        {kit::rect_shape(1, 0, 0, 100, 50), kit::rect_shape(2, 0, 60, 100, 70), kit::sound(7),
         kit::place(1, 1), kit::sound_start(7), kit::script({kit::mark("frame 1"), kit::stop()}),
         kit::show(),
         kit::sprite(3, 2, {kit::place(1, 2), kit::show(), kit::move(1, 10, 0), kit::show()}),
         kit::place(2, 3, "clip"), kit::remove(1), kit::show(), kit::show()},
        3, 100, 80);
}

TEST(Rehearsal, ShowsTheTimelinesAloneAndLeavesTheRunningMovieAlone) {
    kit::SoundLog sounds;  // outlives the player, which silences it as it ends
    kit::Rig rig;
    rig.player.set_sound_output(&sounds);
    rig.player.load_movie(loading_then_picture());
    const player::Scene before = rig.player.scene();
    (void)rig.player.take_dirty_area();
    const std::vector<std::string> trace_before = rig.trace;
    ASSERT_EQ(sounds.started, std::vector<swf::CharacterId>{7});

    const auto scenes = rig.player.rehearse(3);
    ASSERT_EQ(scenes.size(), 3u);
    EXPECT_EQ(characters_of(scenes[0]), std::vector<swf::CharacterId>{1});
    // The script's stop is not run: the timeline goes on, and its clip plays.
    EXPECT_EQ(characters_of(scenes[1]), std::vector<swf::CharacterId>{2});
    EXPECT_EQ(scenes[1].items[0].transform.tx, 0);
    EXPECT_EQ(scenes[2].items[0].transform.tx, swf::twips_from_px(10));
    EXPECT_EQ(scenes[0].stage.x_max, swf::twips_from_px(100));

    // Nothing of the running movie moved, sounded, ran or changed.
    EXPECT_EQ(rig.player.stage().root().current_frame, 1);
    EXPECT_EQ(characters_of(rig.player.scene()), characters_of(before));
    EXPECT_EQ(sounds.started, std::vector<swf::CharacterId>{7});
    EXPECT_EQ(rig.trace, trace_before);
    const swf::Rect dirty = rig.player.take_dirty_area();
    EXPECT_TRUE(dirty.x_max <= dirty.x_min) << "no change to repaint";
}

TEST(Rehearsal, HasNothingToShowWithoutAMovie) {
    player::Player player;
    EXPECT_TRUE(player.rehearse(4).empty());
    EXPECT_FALSE(player.load_bytes(std::vector<std::uint8_t>{'F', 'W', 'S'}).ok());
    EXPECT_TRUE(player.rehearse(4).empty());
}

}  // namespace
