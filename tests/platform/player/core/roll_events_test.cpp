// The pointer entering and leaving what acts as a button: rollOver, rollOut, dragOut and
// dragOver between press and release, for clips with on(...) clip actions, clips with methods
// and buttons with condition actions, in the order the pointer caused them.
#include <gtest/gtest.h>

#include "tests/platform/player/core/script_movie.h"

namespace {

using swf::avm1::Assembler;

// kEvents, kFlags and kConditions are parallel: entry i of each stands for the same event, so the
// clip, method and button traces share one name per event.
constexpr const char* kEvents[] = {"rollOver", "rollOut", "dragOver",      "dragOut",
                                   "press",    "release", "releaseOutside"};
constexpr std::uint32_t kFlags[] = {swf::kClipEventRollOver,      swf::kClipEventRollOut,
                                    swf::kClipEventDragOver,      swf::kClipEventDragOut,
                                    swf::kClipEventPress,         swf::kClipEventRelease,
                                    swf::kClipEventReleaseOutside};
constexpr std::uint16_t kConditions[] = {swf::kIdleToOverUp,      swf::kOverUpToIdle,
                                         swf::kOutDownToOverDown, swf::kOverDownToOutDown,
                                         swf::kOverUpToOverDown,  swf::kOverDownToOverUp,
                                         swf::kOutDownToIdle};

// Three 60 x 40 px targets in a row: clip c (clip actions) at x 0, clip m (methods) at x 100,
// button btn (condition actions) at x 200; the targets named get methods too.
swf::Movie three_targets(std::vector<std::string> with_methods = {"m"}) {
    std::vector<std::pair<std::uint32_t, kit::Script>> records;
    swf::DefineButton2 button;
    button.id = 7;
    swf::ButtonRecord hit;
    // One record serves as both the up and the hit state, so the button shows shape 1 and is hit
    // exactly over its 60 x 40 rectangle.
    hit.state_hit_test = hit.state_up = true;
    hit.character = 1;
    hit.depth = 1;
    button.records.push_back(hit);
    // For every event, clip c gets a clip action that traces "c <event>", and the button gets the
    // matching condition action that traces "btn <event>".
    for (std::size_t i = 0; i < std::size(kEvents); ++i) {
        records.emplace_back(kFlags[i], kit::say(std::string("c ") + kEvents[i]));
        button.actions.push_back(
            {kConditions[i], kit::assembled(kit::say(std::string("btn ") + kEvents[i]))});
    }
    // <target>.onRollOver = function () { trace("<target>.onRollOver"); } and so on.
    const kit::Script methods = [with_methods](Assembler& a) {
        for (const std::string& target : with_methods) {
            for (const char* event : kEvents) {
                std::string name = std::string("on") + event;
                // Capitalises the letter after "on": for example, "on" + "releaseOutside" becomes
                // "onReleaseOutside".
                name[2] = static_cast<char>(std::toupper(name[2]));
                // Sets <target>[name] to a fresh function that traces "<target>.<name>", looking
                // the target up by its instance name.
                a.push(target).get_variable().push(name);
                a.define_function("", {}, kit::say(target + "." + name));
                a.set_member();
            }
        }
    };
    swf::Tag c = kit::place_with_scripts(1, 3, "c", std::move(records));
    // c sits at x 0 (depth 1), m at x 100 (depth 2) and btn at x 200 (depth 3). The methods script
    // runs after these placements in the same frame, so the named targets exist when it looks them
    // up.
    return kit::movie(
        {kit::rect_shape(1, 0, 0, 60, 40), kit::sprite(3, 1, {kit::place(1, 1), kit::show()}), c,
         kit::place(2, 3, "m", 100, 0), button, kit::place(3, 7, "btn", 200, 0),
         kit::do_action(methods), kit::show()},
        1);
}

// trace(typeof btn); trace(btn instanceof Button); trace(btn._name);
const std::vector<std::uint8_t>& button_facts_bytes() {
    // Built once on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::vector<std::uint8_t> bytes = kit::assembled([](Assembler& a) {
        a.push("btn").get_variable().type_of().trace();
        a.push("btn").get_variable().push("Button").get_variable().instance_of().trace();
        a.push("btn").get_variable().push("_name").get_member().trace();
    });
    return bytes;
}

struct Step {
    enum Kind { Move, Down, Up } kind;
    double x, y;
};

TEST(RollEvents, PointerPathsGiveTheEventsInOrder) {
    // (400, 300) lies outside all three targets, which span only y 0..40 and x 0..260.
    const Step away{Step::Move, 400, 300};
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> traces;
    } cases[] = {
        {"over a clip and off again", {{Step::Move, 10, 10}, away}, {"c rollOver", "c rollOut"}},
        {"from one clip straight onto the next",
         {{Step::Move, 10, 10}, {Step::Move, 110, 10}},
         {"c rollOver", "c rollOut", "m.onRollOver"}},
        {"from the button onto a clip: the button's queued actions keep their turn",
         {{Step::Move, 210, 10}, {Step::Move, 10, 10}},
         {"btn rollOver", "btn rollOut", "c rollOver"}},
        {"pressed, dragged off and back, released on it",
         {{Step::Move, 10, 10},
          {Step::Down, 10, 10},
          away,
          {Step::Move, 20, 20},
          {Step::Up, 20, 20}},
         {"c rollOver", "c press", "c dragOut", "c dragOver", "c release"}},
        {"released outside onto another clip, which the drag never touched",
         {{Step::Move, 110, 10},
          {Step::Down, 110, 10},
          away,
          {Step::Move, 10, 10},
          {Step::Up, 10, 10}},
         {"m.onRollOver", "m.onPress", "m.onDragOut", "m.onReleaseOutside", "c rollOver"}},
        {"a press without a move first rolls over before it presses",
         {{Step::Down, 110, 10}, {Step::Up, 110, 10}, away},
         {"m.onRollOver", "m.onPress", "m.onRelease", "m.onRollOut"}},
        {"a button through all its transitions",
         {{Step::Move, 210, 10},
          {Step::Down, 210, 10},
          away,
          {Step::Move, 210, 10},
          {Step::Up, 210, 10},
          away},
         {"btn rollOver", "btn press", "btn dragOut", "btn dragOver", "btn release",
          "btn rollOut"}},
        {"a button released outside",
         {{Step::Move, 210, 10}, {Step::Down, 210, 10}, {Step::Up, 400, 300}},
         {"btn rollOver", "btn press", "btn dragOut", "btn releaseOutside"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new rig, so no hover or press state carries over from the previous
        // case.
        kit::ScriptRig rig(three_targets());
        for (const Step& step : c.steps) {
            switch (step.kind) {
                case Step::Move:
                    rig.player.mouse_move(step.x, step.y);
                    break;
                case Step::Down:
                    rig.player.mouse_down(step.x, step.y);
                    break;
                case Step::Up:
                    rig.player.mouse_up(step.x, step.y);
                    break;
            }
        }
        // The expected traces list only what the pointer path causes; a case fails on any extra or
        // reordered event.
        EXPECT_EQ(rig.traces(), c.traces);
        EXPECT_TRUE(kit::messages_of(rig.player).empty());
    }
}

// Here btn gets methods and m gets none. At every transition, the button's condition action trace
// must come before its method trace.
TEST(RollEvents, AButtonsMethodsFollowItsConditionActions) {
    kit::ScriptRig rig(three_targets({"btn"}));
    rig.player.mouse_move(210, 10);
    rig.player.mouse_down(210, 10);
    rig.player.mouse_move(400, 300);
    rig.player.mouse_up(400, 300);
    // After the release outside, the button is idle again, so moving back over it gives a fresh
    // rollOver before the second press.
    rig.player.mouse_move(210, 10);
    rig.player.mouse_down(210, 10);
    rig.player.mouse_up(210, 10);
    const std::vector<std::string> expected = {
        "btn rollOver", "btn.onRollOver", "btn press",          "btn.onPress",
        "btn dragOut",  "btn.onDragOut",  "btn releaseOutside", "btn.onReleaseOutside",
        "btn rollOver", "btn.onRollOver", "btn press",          "btn.onPress",
        "btn release",  "btn.onRelease"};
    EXPECT_EQ(rig.traces(), expected);
    // A button is an object of its own class, found by its name like a clip.
    rig.player.stage().queue_actions(rig.player.stage().root(),
                                     std::span<const std::uint8_t>(button_facts_bytes()));
    rig.player.stage().run_queued_actions();
    const std::vector<std::string> traces = rig.traces();
    // This guards the traces.end() - 3 below, which would be out of range with fewer than three
    // traces.
    ASSERT_GE(traces.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(traces.end() - 3, traces.end()),
              (std::vector<std::string>{"object", "true", "btn"}));
}

TEST(RollEvents, ARollOverHandlerAloneMakesAClipTakeThePointerFromItsChildren) {
    // A clip with only onRollOver acts as a button: a press on it no longer reaches the
    // pressable child inside it.
    const kit::Script script = [](Assembler& a) {
        a.push("outer").get_variable().push("onRollOver");
        a.define_function("", {}, kit::say("outer rollOver"));
        a.set_member();
        a.push("outer").get_variable().push("inner").get_member().push("onPress");
        a.define_function("", {}, kit::say("inner press"));
        a.set_member();
    };
    // Sprite 4 holds sprite 3 (the rectangle) as inner, and outer is placed at the origin, so (10,
    // 10) lies over both.
    kit::ScriptRig rig(kit::movie(
        {kit::rect_shape(1, 0, 0, 60, 40), kit::sprite(3, 1, {kit::place(1, 1), kit::show()}),
         kit::sprite(4, 1, {kit::place(1, 3, "inner"), kit::show()}), kit::place(1, 4, "outer"),
         kit::do_action(script), kit::show()},
        1));
    // A press without a prior move first rolls over. Only outer's rollOver traces: outer has no
    // onPress, and inner's onPress is never reached.
    rig.player.mouse_down(10, 10);
    EXPECT_EQ(rig.traces(), (std::vector<std::string>{"outer rollOver"}));
}

}  // namespace
