// Display properties as scripts see them through the AVM1 engine: names of unnamed clips, a
// mirrored clip's negative scale, and the root's own position.
#include <gtest/gtest.h>

#include "platform/player/core/player.h"
#include "platform/player/core/script/avm1_engine.h"
#include "platform/swf/avm1/assembler.h"
#include "tests/platform/player/core/movie_kit.h"

namespace {

std::vector<std::string> traces_of(const player::Player& player) {
    std::vector<std::string> lines;
    for (const auto& line : player.log()) {
        if (line.source == player::LogSource::kMovie) lines.push_back(line.text);
    }
    return lines;
}

TEST(ScriptProperties, UnnamedClipsMirroredScalesAndTheRoot) {
    swf::avm1::Assembler a;
    // trace(instance1._name); trace(instance2._target);
    a.push("instance1").get_variable().push("_name").get_member().trace();
    a.push("instance2").get_variable().push("_target").get_member().trace();
    // instance2._xscale = -50; trace(instance2._xscale); trace(instance2._rotation);
    a.push("instance2").get_variable().push({"_xscale", -50}).set_member();
    a.push("instance2").get_variable().push("_xscale").get_member().trace();
    a.push("instance2").get_variable().push("_rotation").get_member().trace();
    // _root._x = 12; trace(_root._x);
    a.push("_root").get_variable().push({"_x", 12}).set_member();
    a.push("_root").get_variable().push("_x").get_member().trace();
    swf::DoAction script{a.finish().value()};

    player::Player player;
    player.set_script_engine_factory(player::make_avm1_engine);
    player.load_movie(kit::movie({kit::sprite(2, 1, {kit::show()}), kit::place(1, 2),
                                  kit::place(2, 2), kit::place(3, 2, "named"), script, kit::show()},
                                 1));
    ASSERT_EQ(player.status(), player::PlayerStatus::Playing) << player.error();
    EXPECT_EQ(traces_of(player),
              (std::vector<std::string>{"instance1", "/instance2", "-50", "0", "12"}));
}

}  // namespace

namespace {

// A 50 x 40 px rectangle from x 10 px, in a clip c scaled by `scale`; the script traces
// c._width, c._height, and c._width again after growing it by less than a twip.
std::vector<std::string> measured(double scale) {
    swf::avm1::Assembler a;
    a.push("c").get_variable().push("_width").get_member().trace();
    a.push("c").get_variable().push("_height").get_member().trace();
    a.push("c").get_variable().push("_width").push("c").get_variable().push("_width");
    a.get_member().push(0.01).add2().set_member();
    a.push("c").get_variable().push("_width").get_member().trace();
    swf::DoAction script{a.finish().value()};
    swf::Tag clip = kit::place_scaled(1, 2, scale, 0, 0);
    std::get<swf::PlaceObject>(clip.value).name = "c";

    player::Player player;
    player.set_script_engine_factory(player::make_avm1_engine);
    player.load_movie(
        kit::movie({kit::rect_shape(1, 10, 0, 60, 40),
                    kit::sprite(2, 1, {kit::place(1, 1), kit::show()}), clip, script, kit::show()},
                   1));
    EXPECT_EQ(player.status(), player::PlayerStatus::Playing) << player.error();
    return traces_of(player);
}

TEST(ScriptProperties, WidthAndHeightAreMeasuredInWholeTwips) {
    // The scaled box's sides fall between twips; each goes to the nearest one, never outwards.
    const std::pair<double, std::vector<std::string>> cases[] = {
        {1.0004, {"50", "40", "50"}},           // 200.08 .. 1200.48 twips wide, 0 .. 800.32 high
        {0.9996, {"50", "40", "50"}},           // 199.92 .. 1199.52, 0 .. 799.68
        {1.0007, {"50.05", "40.05", "50.05"}},  // 200.14 .. 1200.82, 0 .. 800.55
    };
    for (const auto& [scale, traces] : cases) {
        SCOPED_TRACE(scale);
        EXPECT_EQ(measured(scale), traces);
    }
}

}  // namespace
