// The flattened picture: order, transforms, masks, edit-text variables and changed areas.
#include <gtest/gtest.h>

#include "tests/platform/player/core/fake_engine.h"
#include "tests/platform/player/core/movie_kit.h"

namespace {

using Kind = player::DrawItem::Kind;

// Reduces each draw item to its kind and character id, so an expected picture can be written as a
// flat list; transforms and text are left out.
std::vector<std::pair<Kind, swf::CharacterId>> outline(const player::Scene& scene) {
    std::vector<std::pair<Kind, swf::CharacterId>> out;
    for (const auto& item : scene.items) out.emplace_back(item.kind, item.character);
    return out;
}

// The root's mask at depth 2 clips through depth 4, where sprite 10 holds its own mask over its
// depth 2; the unclipped shapes at depths 5 and 6 must come after both brackets close.
TEST(Scene, MasksBracketTheDepthsTheyClipAndNoMore) {
    kit::Rig rig;
    rig.player.load_movie(
        kit::movie({kit::rect_shape(1, 0, 0, 10, 10), kit::rect_shape(2, 0, 0, 20, 20),
                    kit::rect_shape(3, 0, 0, 30, 30), kit::rect_shape(4, 0, 0, 40, 40),
                    kit::sprite(10, 1, {kit::place_mask(1, 1, 2), kit::place(2, 2), kit::show()}),
                    kit::place_mask(2, 1, 4), kit::place(3, 2), kit::place(4, 10), kit::place(5, 3),
                    kit::place(6, 4), kit::show()},
                   1));
    // Each mask opens with BeginMask, its shape and EndMaskShape, and EndMask follows the last
    // depth it clips. The sprite's inner bracket therefore closes before the outer one. A sprite
    // adds no item of its own, only its contents.
    std::vector<std::pair<Kind, swf::CharacterId>> expected = {
        {Kind::BeginMask, 0}, {Kind::Character, 1}, {Kind::EndMaskShape, 0},
        {Kind::Character, 2},                                                 // depth 3
        {Kind::BeginMask, 0}, {Kind::Character, 1}, {Kind::EndMaskShape, 0},  // inside the sprite
        {Kind::Character, 2}, {Kind::EndMask, 0},                             // at depth 4
        {Kind::EndMask, 0},                                                   // after depth 4
        {Kind::Character, 3}, {Kind::Character, 4}};
    EXPECT_EQ(outline(rig.player.scene()), expected);
}

// The inner placement offsets the square by 10 px, and the outer one scales the sprite by 2 and
// moves it to (100, 50). The result is a = 2 and tx = (100 + 2 * 10) px = 2400 twips, because the
// outer scale also applies to the inner offset.
TEST(Scene, NestedPlacementsComposeTheirTransforms) {
    kit::Rig rig;
    rig.player.load_movie(kit::movie({kit::rect_shape(1, 0, 0, 10, 10),
                                      kit::sprite(2, 1, {kit::place(1, 1, "", 10, 0), kit::show()}),
                                      kit::place_scaled(1, 2, 2.0, 100, 50), kit::show()},
                                     1));
    const auto& items = rig.player.scene().items;
    // Only the square is drawn, since the sprite carrying the transform contributes no item.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_DOUBLE_EQ(items[0].transform.a, 2.0);
    EXPECT_DOUBLE_EQ(items[0].transform.tx, (100 + 2 * 10) * 20.0);
    EXPECT_DOUBLE_EQ(items[0].transform.ty, 50 * 20.0);
    // The stage bounds are in twips too: 11000 twips is 550 px.
    EXPECT_EQ(rig.player.scene().stage.x_max, 11000);
}

TEST(Scene, EditTextsShowTheirVariableOrElseTheirInitialText) {
    swf::DefineEditText field;
    field.id = 5;
    field.bounds = {0, 1000, 0, 300};
    field.variable_name = "text1";
    field.initial_text = "\r";
    // The same field is checked twice, with its variable set in the fake engine and without it. A
    // set variable wins; otherwise the initial text is shown verbatim, even a lone carriage
    // return.
    for (bool defined : {false, true}) {
        SCOPED_TRACE(defined ? "variable set" : "variable unset");
        kit::Rig rig;
        rig.setup = [&](kit::FakeEngine& engine) {
            if (defined) engine.variables["text1"] = "49%";
        };
        rig.player.load_movie(kit::movie({field, kit::place(1, 5), kit::show()}, 1));
        ASSERT_EQ(rig.player.scene().items.size(), 1u);
        EXPECT_EQ(rig.player.scene().items[0].text, defined ? "49%" : "\r");
    }
}

// Two 10 px squares, one at (0, 0) and one at (400, 300). Frame 1 stops, so the only later change
// is frame 2 moving depth 2 by 10 px.
TEST(Scene, ChangedAreaCoversOnlyWhatMoved) {
    kit::Rig rig;
    rig.player.load_movie(
        kit::movie({kit::rect_shape(1, 0, 0, 10, 10), kit::place(1, 1, "left", 0, 0),
                    kit::place(2, 1, "right", 400, 300), kit::script({kit::stop()}), kit::show(),
                    kit::move(2, 410, 300), kit::show()},
                   2));
    swf::Rect first = rig.player.take_dirty_area();
    EXPECT_FALSE(player::is_empty(first));                        // the first picture
    // Taking the area empties it, so a second take right away finds nothing.
    EXPECT_TRUE(player::is_empty(rig.player.take_dirty_area()));  // nothing since

    rig.player.stage().goto_frame(rig.root(), 2, false);
    swf::Rect area = rig.player.take_dirty_area();
    // Old box 400..410 and new box 410..420 (pixels), with a small margin; not the left square.
    EXPECT_LE(area.x_min, 400 * 20);
    EXPECT_GE(area.x_max, 420 * 20);
    // Above 200 twips, so the unmoved left square (0..10 px) stays out of the area.
    EXPECT_GT(area.x_min, 10 * 20);
    EXPECT_LE(area.y_min, 300 * 20);
    EXPECT_GE(area.y_max, 310 * 20);
    // The margin stays under 20 px, so the area hugs the moved square.
    EXPECT_LT(area.y_max, 330 * 20);
}

// The root stops in frame 1 and holds only a shape, so later ticks change nothing.
TEST(Scene, AStoppedMovieLeavesNothingToRedraw) {
    kit::Rig rig;
    rig.player.load_movie(kit::movie({kit::rect_shape(1, 0, 0, 10, 10), kit::place(1, 1),
                                      kit::script({kit::stop()}), kit::show(), kit::show()},
                                     2));
    (void)rig.player.take_dirty_area();
    // After the first picture is taken, five ticks must neither mark anything dirty nor ask for
    // more ticks.
    rig.frames(5);
    EXPECT_TRUE(player::is_empty(rig.player.take_dirty_area()));
    EXPECT_FALSE(rig.player.needs_ticks());
}

}  // namespace
