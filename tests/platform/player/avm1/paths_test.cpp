// Clip paths in slash and dot form, clip properties, timeline actions on targets, variables
// read for text fields, and the host calls for URLs.
#include <gtest/gtest.h>

#include "tests/platform/player/avm1/world.h"

namespace avm1_test {
namespace {

using swf::avm1::Reg;

// Root variable text1 = "hi"; qing.a has the variable x = 5.
void set_up_variables(World& world) {
    world.run([](Assembler& a) { a.push({"text1", "hi"}).set_variable(); });
    // The second argument runs the script in qing.a, so x belongs to that clip.
    world.run([](Assembler& a) { a.push({"x", 5}).set_variable(); }, world.a);
}

TEST(Avm1Paths, VariableNamesWithPaths) {
    World world;
    set_up_variables(world);
    // Dots and slashes walk clips from the current timeline, _root, / or _level0, and a colon
    // names a variable of the clip before it; a clip traces as its dot path from _level0, and a
    // missing clip or variable as undefined.
    const std::pair<const char*, const char*> cases[] = {
        {"qing", "_level0.qing"},
        {"qing.a", "_level0.qing.a"},
        {"_root.qing.a", "_level0.qing.a"},
        {"_level0.qing.b", "_level0.qing.b"},
        {"/qing/a", "_level0.qing.a"},
        {"/qing/a:x", "5"},
        {"qing.a:x", "5"},
        {"qing/a:x", "5"},
        {"_root.text1", "hi"},
        {"/:text1", "hi"},
        {"text1", "hi"},
        {"qing.zz", "undefined"},
        {"/qing/zz:x", "undefined"},
        {"_global.Key.SPACE", "32"},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(world.traced([name](Assembler& a) { a.push(name).get_variable(); }), expected)
            << name;
    }
}

TEST(Avm1Paths, ThisParentAndClipPropertiesFromAClipScript) {
    World world;
    world.stage.clip(world.a).properties[ClipProperty::X] = 12.5;
    const std::pair<const char*, const char*> cases[] = {
        {"this", "_level0.qing.a"}, {"_parent", "_level0.qing"},
        {"_root", "_level0"},       {"_name", "a"},
        {"_target", "/qing/a"},     {"_x", "12.5"},
        {"_xscale", "100"},         {"_visible", "true"},
        {"_totalframes", "4"},      {"_currentframe", "1"},
        {"_parent._name", "qing"},  {"_parent._parent", "_level0"},
    };
    for (const auto& [name, expected] : cases) {
        // The script runs in qing.a, so this, _parent and the property names resolve from that
        // clip.
        EXPECT_EQ(world.traced([name](Assembler& a) { get_path(a, name); }, world.a), expected)
            << name;
    }
    // From the root, _target is a bare slash and _parent is undefined.
    EXPECT_EQ(world.traced([](Assembler& a) { get_path(a, "_target"); }), "/");
    EXPECT_EQ(world.traced([](Assembler& a) { get_path(a, "_parent"); }), "undefined");
}

TEST(Avm1Paths, SettingDisplayPropertiesReachesTheHost) {
    World world;
    world.run([](Assembler& a) {
        get_path(a, "qing");
        // The host stores _x as 40, and false for _visible as 0.
        a.push({"_x", 40}).set_member();
        get_path(a, "qing");
        a.push({"_visible", false}).set_member();
        get_path(a, "qing");
        a.push({"_alpha", "oops"}).set_member();     // not a number: ignored
        a.push({"/qing/a", 2, 150}).set_property();  // GetProperty numbering: 2 is _xscale
        // 3 is _yscale in the same numbering; b's untouched scale reads 100.
        a.push({"qing/b", 3}).get_property().trace();
    });
    auto& qing = world.stage.clip(world.qing).properties;
    EXPECT_EQ(qing[ClipProperty::X], 40);
    EXPECT_EQ(qing[ClipProperty::Visible], 0);
    EXPECT_EQ(qing.count(ClipProperty::Alpha), 0u);
    EXPECT_EQ(world.stage.clip(world.a).properties[ClipProperty::XScale], 150);
    EXPECT_EQ(world.stage.traces, (std::vector<std::string>{"100"}));
}

TEST(Avm1Paths, TimelineActionsFollowTheTarget) {
    World world;
    world.stage.clip(world.a).labels["down"] = 3;
    world.run([](Assembler& a) {
        // set_target sends stop to qing.a; an empty target returns to the root, whose name shows
        // empty in the call text.
        a.set_target("qing/a").stop().set_target("").play();
        // set_target2 takes the target from the stack; each next_frame reaches the host as a goto
        // to the following frame with stop.
        a.push("/qing/b").set_target2().next_frame().next_frame();
        a.push("").set_target2().goto_frame(1);  // the record counts from 0: frame 2
        get_path(a, "qing.a");
        a.push("down");
        // The swaps turn clip, label into label, 1, clip, the order call_method needs; the label
        // down resolves to frame 3.
        a.stack_swap();
        a.push(1).stack_swap().push("gotoAndStop").call_method().pop();
        // A path and frame joined by a colon go to frame 4 of qing.a and play.
        a.push("qing.a:4").goto_frame2(true);
        a.push({120, 1});
        get_path(a, "load1");
        a.push("gotoAndStop").call_method().pop();  // clamped to the last frame
        a.push({0, 1});
        get_path(a, "load1");
        a.push("gotoAndStop").call_method().pop();  // frame 0: the first frame
        // A missing target leaves stop without a clip: nothing reaches the host and the one log
        // line names nowhere.
        a.set_target("nowhere").stop().set_target("");
    });
    EXPECT_EQ(world.stage.calls,
              (std::vector<std::string>{"stop a", "play ", "goto b 2 stop", "goto b 3 stop",
                                        "goto  2 stop", "goto a 3 stop", "goto a 4 play",
                                        "goto load1 100 stop", "goto load1 1 stop"}));
    ASSERT_EQ(world.stage.logs.size(), 1u);
    EXPECT_NE(world.stage.logs[0].find("nowhere"), std::string::npos);
}

TEST(Avm1Paths, VariablesForTextFields) {
    World world;
    set_up_variables(world);
    world.run([](Assembler& a) { a.push({"n", 49}).set_variable(); });
    // Each path is read from the clip beside it; an absent variable or clip gives nullopt rather
    // than text.
    const std::tuple<ClipHandle, const char*, std::optional<std::string>> cases[] = {
        {world.root, "text1", "hi"},
        {world.root, "_root.text1", "hi"},
        {world.root, "/:text1", "hi"},
        {world.root, "qing.a:x", "5"},
        {world.a, "x", "5"},
        {world.a, "_parent._parent.text1", "hi"},
        {world.a, "_root.n", "49"},
        {world.root, "missing", std::nullopt},
        {world.root, "nowhere:x", std::nullopt},
    };
    for (const auto& [clip, path, expected] : cases) {
        EXPECT_EQ(world.runtime.variable_as_string(clip, path), expected) << path;
    }
}

TEST(Avm1Paths, UrlsGoToTheHost) {
    World world;
    world.run([](Assembler& a) {
        // With no method given, the host sees None and a target that is not a clip.
        a.push({"http://example.com/", "_blank"}).get_url2();
        // The direct form carries URL and target in the record; an empty target reaches the host
        // empty.
        a.get_url("http://example.org/", "");
        // With Post and both flags set, the host sees the method and a clip target for /qing.
        a.push({"vars.txt", "/qing"}).get_url2(swf::avm1::SendVarsMethod::Post, true, true);
    });
    ASSERT_EQ(world.stage.urls.size(), 3u);
    EXPECT_EQ(world.stage.urls[0].url, "http://example.com/");
    EXPECT_EQ(world.stage.urls[0].target, "_blank");
    EXPECT_EQ(world.stage.urls[0].method, swf::avm1::SendVarsMethod::None);
    EXPECT_FALSE(world.stage.urls[0].target_is_clip);
    EXPECT_EQ(world.stage.urls[1].url, "http://example.org/");
    EXPECT_EQ(world.stage.urls[1].target, "");
    EXPECT_EQ(world.stage.urls[2].method, swf::avm1::SendVarsMethod::Post);
    EXPECT_TRUE(world.stage.urls[2].target_is_clip);
}

TEST(Avm1Paths, StopSoundsGoesToTheHost) {
    World world;
    world.run([](Assembler& a) { a.op(swf::avm1::Op::StopSounds).op(swf::avm1::Op::StopSounds); });
    EXPECT_EQ(world.stage.calls, (std::vector<std::string>{"stop sounds", "stop sounds"}));
    EXPECT_TRUE(world.stage.logs.empty());
}

TEST(Avm1Paths, WithPutsAnObjectOnTheScopeChain) {
    World world;
    world.run([](Assembler& a) {
        // with (qing) { a.gotoAndStop(3); tag = "set inside"; }
        get_path(a, "qing");
        // begin_with pops qing onto the scope chain until end_with, so a resolves to qing.a
        // inside.
        auto body = a.begin_with();
        a.push({3, 1, "a"}).get_variable().push("gotoAndStop").call_method().pop();
        // The assignment lands on the timeline rather than on qing, which is why the read at the
        // end, outside the with, finds it.
        a.push({"tag", "set inside"}).set_variable();
        a.end_with(body);
        a.push("a").get_variable().type_of().trace();  // outside: no such name again
        // function pick(o) { with (o) { return pitch; } }
        a.define_function("pick", {"o"}, [](Assembler& b) {
            b.push("o").get_variable();
            auto inner = b.begin_with();
            // Returning inside the with leaves the function at once, so fell through is never
            // reached.
            b.push("pitch").get_variable().return_value();
            b.end_with(inner);
            b.push("fell through").return_value();
        });
        // init_object pops the count 1 and one name and value, giving note an object whose pitch
        // is 440.
        a.push({"note", "pitch", 440, 1}).init_object().set_variable();
        a.push("note").get_variable().push({1, "pick"}).call_function().trace();
        a.push("tag").get_variable().trace();
    });
    EXPECT_EQ(world.stage.calls, (std::vector<std::string>{"goto a 3 stop"}));
    EXPECT_EQ(world.stage.traces, (std::vector<std::string>{"undefined", "440", "set inside"}));
}

}  // namespace
}  // namespace avm1_test
