// Unload events: a clip that leaves the display list (a timeline removal, a go-to that drops
// it) runs its onClipEvent(unload) handlers and its onUnload method once the stage's own work
// is done, before the scripts of the frame that removed it, and still answers as it was.
#include <gtest/gtest.h>

#include "tests/platform/player/core/script_movie.h"

namespace {

using kit::Script;
using swf::avm1::Assembler;

// trace(label + " " + this[member]);
Script say_with(std::string label, std::string member) {
    return [label, member](Assembler& a) {
        a.push(label + " ").push("this").get_variable().push(member).get_member().add2().trace();
    };
}

// clip.v = 5; clip.onUnload = function () { trace("onUnload " + this._name + " " + this.v); };
void give_unload_method(Assembler& a) {
    a.push("clip").get_variable().push({"v", 5}).set_member();
    a.push("clip").get_variable().push("onUnload");
    a.define_function("", {}, [](Assembler& b) {
        b.push("onUnload ").push("this").get_variable().push("_name").get_member().add2();
        b.push(" ").add2().push("this").get_variable().push("v").get_member().add2().trace();
    });
    a.set_member();
}

TEST(Unload, TimelineRemovalRunsTheClipEventThenTheMethodBeforeTheFramesScript) {
    kit::ScriptRig rig(kit::movie(
        {kit::sprite(2, 1, {kit::show()}),
         kit::place_with_scripts(1, 2, "clip",
                                 {{swf::kClipEventUnload, say_with("clipEvent unload", "_name")}}),
         kit::do_action(give_unload_method), kit::show(),
         // Frame 2 lists its script before the removal: the unload still comes first.
         kit::do_action([](Assembler& a) {
             a.push("frame 2 finds clip: ").push("clip").get_variable().type_of().add2().trace();
         }),
         kit::remove(1), kit::show(), kit::do_action([](Assembler& a) { a.stop(); }), kit::show()},
        3));
    rig.frames(3);
    EXPECT_EQ(rig.traces(), (std::vector<std::string>{"clipEvent unload clip", "onUnload clip 5",
                                                      "frame 2 finds clip: undefined"}));
    EXPECT_TRUE(kit::messages_of(rig.player).empty());
}

TEST(Unload, ChildrenUnloadBeforeTheirParentWhichStillSeesThem) {
    const swf::Tag inner = kit::place_with_scripts(
        1, 2, "inner", {{swf::kClipEventUnload, say_with("unload", "_name")}});
    const Script outer_unload = [](Assembler& a) {
        // trace("unload outer, child " + this.inner._name);
        a.push("unload outer, child ").push("this").get_variable().push("inner").get_member();
        a.push("_name").get_member().add2().trace();
    };
    kit::ScriptRig rig(
        kit::movie({kit::sprite(2, 1, {kit::show()}), kit::sprite(3, 1, {inner, kit::show()}),
                    kit::place_with_scripts(1, 3, "outer", {{swf::kClipEventUnload, outer_unload}}),
                    kit::show(), kit::remove(1), kit::show()},
                   2));
    rig.frames(2);
    EXPECT_EQ(rig.traces(),
              (std::vector<std::string>{"unload inner", "unload outer, child inner"}));
}

TEST(Unload, GoToThatDropsAClipUnloadsItAfterTheScriptThatWent) {
    kit::ScriptRig rig(kit::movie(
        {kit::do_action(kit::say("frame 1")), kit::show(), kit::sprite(2, 1, {kit::show()}),
         kit::place_with_scripts(1, 2, "clip",
                                 {{swf::kClipEventLoad, kit::say("load")},
                                  {swf::kClipEventUnload, kit::say("unload")}}),
         kit::show(), kit::do_action([](Assembler& a) {
             a.goto_frame(0).stop();
             a.push("after the go-to").trace();
         }),
         kit::show()},
        3));
    rig.frames(3);
    EXPECT_EQ(rig.traces(), (std::vector<std::string>{"frame 1", "load", "after the go-to",
                                                      "unload", "frame 1"}));
}

TEST(Unload, AClipWhoseParentGoesDuringItsUnloadIsCutLoose) {
    // The parent p removes its child a on its second frame; a's unload sends the root back to
    // frame 1, which drops p itself while a is still running.
    const Script unload = [](Assembler& a) {
        a.push({1, 1, "_root"}).get_variable().push("gotoAndStop").call_method().pop();
        a.push("parent: ").push("this").get_variable().push("_parent").get_member().type_of();
        a.add2().trace();
        a.push("name: ").push("this").get_variable().push("_name").get_member().add2().trace();
    };
    kit::ScriptRig rig(kit::movie(
        {kit::sprite(2, 1, {kit::show()}),
         kit::sprite(3, 2,
                     {kit::place_with_scripts(1, 2, "a", {{swf::kClipEventUnload, unload}}),
                      kit::show(), kit::remove(1), kit::show()}),
         kit::do_action([](Assembler& a) { a.push("frame 1").trace(); }), kit::show(),
         kit::place(1, 3, "p"), kit::show(), kit::show()},
        3));
    rig.frames(3);
    EXPECT_EQ(rig.traces(),
              (std::vector<std::string>{"frame 1", "parent: undefined", "name: a", "frame 1"}));
    EXPECT_EQ(rig.player.stage().root().child_at(1), nullptr);
}

TEST(Unload, RemoveMovieClipTakesAwayWhatScriptsMadeAndNothingElse) {
    // this.attachMovie("Dot", "made", 0); made.onUnload = function () { trace("unload " +
    // this._name); }; removeMovieClip(made); fixed.removeMovieClip(); trace("removed");
    // and on the next frame: trace(typeof made); trace(typeof fixed);
    const kit::Script remove = [](Assembler& a) {
        a.push({0, "made", "Dot", 3, "this"}).get_variable().push("attachMovie").call_method();
        a.pop();
        a.push("made").get_variable().push("onUnload");
        a.define_function("", {}, say_with("unload", "_name"));
        a.set_member();
        a.push("made").get_variable().op(swf::avm1::Op::RemoveSprite);
        a.push({0, "fixed"}).get_variable().push("removeMovieClip").call_method().pop();
        a.push("removed").trace();
    };
    const kit::Script look = [](Assembler& a) {
        a.push("made").get_variable().type_of().trace();
        a.push("fixed").get_variable().type_of().trace();
        a.stop();
    };
    swf::UnknownTag exports{56, {1, 0, 2, 0, 'D', 'o', 't', 0}};
    kit::ScriptRig rig(
        kit::movie({kit::sprite(2, 1, {kit::show()}), exports, kit::place(1, 2, "fixed"),
                    kit::do_action(remove), kit::show(), kit::do_action(look), kit::show()},
                   2));
    rig.frames(1);
    EXPECT_EQ(rig.traces(),
              (std::vector<std::string>{"removed", "unload made", "undefined", "movieclip"}));
}

}  // namespace
