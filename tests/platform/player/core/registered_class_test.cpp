// Object.registerClass: a clip whose character is exported under a registered name becomes an
// instance of that class as it is placed, by the timeline or by a go-to, and its constructor
// runs before the clip's first frame script and its onLoad.
#include <gtest/gtest.h>

#include "tests/platform/player/core/script_movie.h"

namespace {

using swf::avm1::Assembler;

// ExportAssets for one character.
swf::Tag export_as(swf::CharacterId id, const std::string& name) {
    // The body follows the SWF ExportAssets layout: a little-endian 16-bit count of one, then the
    // character id as a little-endian 16-bit value, then the export name, which the next two lines
    // append.
    swf::UnknownTag tag{static_cast<std::uint16_t>(swf::TagCode::ExportAssets),
                        {1, 0, static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8)}};
    tag.body.insert(tag.body.end(), name.begin(), name.end());
    // The name is stored null-terminated, so without this byte the name would run into whatever
    // follows in the tag.
    tag.body.push_back(0);
    return tag;
}

// function Ball() { trace("constructor, this is " + this._name); this.made = 1; }
// Ball.prototype = new MovieClip();
// Ball.prototype.greet = function () { return "hello"; };
// Ball.prototype.onLoad = function () { trace("onLoad, made " + this.made); };
// Object.registerClass(name, Ball);
kit::Script define_and_register(std::string name) {
    // The lambda captures `name` by value, so the returned Script stays usable after this call
    // returns, whenever the test assembles it.
    return [name](Assembler& a) {
        a.define_function("Ball", {}, [](Assembler& b) {
            b.push("constructor, this is ").push("this").get_variable().push("_name");
            b.get_member().add2().trace();
            b.push("this").get_variable().push({"made", 1}).set_member();
        });
        // Stack order is Ball, "prototype", 0, "MovieClip": new_object takes the class name and an
        // argument count of 0, and set_member then stores the new MovieClip as Ball.prototype.
        a.push("Ball").get_variable().push("prototype").push({0, "MovieClip"}).new_object();
        a.set_member();
        // get_member fetches Ball.prototype, so the anonymous function defined next becomes its
        // greet member rather than a member of Ball itself.
        a.push("Ball").get_variable().push("prototype").get_member().push("greet");
        a.define_function("", {}, [](Assembler& b) { b.push("hello").return_value(); });
        a.set_member();
        a.push("Ball").get_variable().push("prototype").get_member().push("onLoad");
        a.define_function("", {}, [](Assembler& b) {
            b.push("onLoad, made ").push("this").get_variable().push("made").get_member().add2();
            b.trace();
        });
        a.set_member();
        // The stack becomes Ball, name, 2, Object, so call_method on "registerClass" takes name as
        // the first argument and Ball as the second; pop discards its result.
        a.push("Ball").get_variable().push({name, 2, "Object"}).get_variable();
        a.push("registerClass").call_method().pop();
    };
}

// The sprite's own frame: trace("frame of " + this._name + ", greeting " + this.greet());
swf::Tag ball_sprite() {
    // Sprite 2 has a single frame, so its DoAction runs once for each placed instance, with `this`
    // bound to that instance.
    return kit::sprite(2, 1,
                       {kit::do_action([](Assembler& a) {
                            a.push("frame of ").push("this").get_variable().push("_name");
                            a.get_member().add2().push(", greeting ").add2();
                            // The 0 is this.greet's argument count; when the clip did not become a
                            // Ball, greet is not found and the trace reads "greeting undefined".
                            a.push({0, "this"}).get_variable().push("greet").call_method();
                            a.add2().trace();
                        }),
                        kit::show()});
}

// Runs on the root timeline after the placement of b, so its result shows whether b became a Ball.
const kit::Script trace_instance_of = [](Assembler& a) {
    a.push("b").get_variable().push("Ball").get_variable().instance_of().trace();
};

// When the name matches, the expected order is constructor, the clip's frame script, onLoad, and
// then the root's instanceof check. When it does not match, none of the Ball traces appear and
// greet yields undefined.
TEST(RegisteredClass, NamesMatchByTheMoviesVersionRules) {
    struct Case {
        std::uint8_t version;
        const char* registered_as;
        std::vector<std::string> traces;
    } cases[] = {
        {8,
         "Ball",
         {"constructor, this is b", "frame of b, greeting hello", "onLoad, made 1", "true"}},
        // Up to SWF 6 names ignore case; from 7 they do not.
        {6,
         "ball",
         {"constructor, this is b", "frame of b, greeting hello", "onLoad, made 1", "true"}},
        {7, "ball", {"frame of b, greeting undefined", "false"}},
        {8, "Other", {"frame of b, greeting undefined", "false"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("SWF ") + std::to_string(c.version) + " " + c.registered_as);
        swf::Movie movie =
            kit::movie({ball_sprite(), export_as(2, "Ball"),
                        kit::init_script(2, {kit::assembled(define_and_register(c.registered_as))}),
                        kit::place(1, 2, "b"), kit::do_action(trace_instance_of), kit::show()},
                       1);
        // This overrides the version 8 that kit::movie sets, because the name matching under test
        // depends on the header version.
        movie.header.version = c.version;
        kit::ScriptRig rig(movie);
        EXPECT_EQ(rig.traces(), c.traces);
    }
}

// The root's first frame registers the class and jumps to frame 3, where b is placed with a
// clipEvent load handler. The go-to, not the normal timeline, is what creates the clip.
TEST(RegisteredClass, AClipAGoToCreatesGetsItsClassAndKeepsItsClipEvents) {
    kit::ScriptRig rig(kit::movie(
        {ball_sprite(), export_as(2, "Ball"), kit::do_action(define_and_register("Ball")),
         kit::do_action([](Assembler& a) { a.goto_frame(2).stop(); }), kit::show(), kit::show(),
         kit::place_with_scripts(1, 2, "b", {{swf::kClipEventLoad, kit::say("clipEvent load")}}),
         kit::do_action(trace_instance_of), kit::show()},
        3));
    rig.frames(1);
    // Expected order: the constructor runs first, then the root's frame 3 script ("true"), then
    // the clip's own frame, then the clip event handler before the prototype's onLoad.
    EXPECT_EQ(rig.traces(), (std::vector<std::string>{"constructor, this is b", "true",
                                                      "frame of b, greeting hello",
                                                      "clipEvent load", "onLoad, made 1"}));
    EXPECT_TRUE(kit::messages_of(rig.player).empty());
}

TEST(RegisteredClass, AnAttachedClipRunsItsConstructorWithinAttachMovie) {
    // var m = this.attachMovie("Ball", "made", 0, {given: "hi"});
    // trace(m._name + " " + m.made + " " + (m instanceof Ball) + " " + m.given);
    // trace(this.attachMovie("Nothing", "x", 1));
    const kit::Script attach = [](Assembler& a) {
        // Pushes "m" as the name for define_local, then an object built from one property pair,
        // given "hi".
        a.push({"m", "given", "hi", 1}).init_object();
        // The stack above the object is 0, "made", "Ball", 4, this, so this is attachMovie("Ball",
        // "made", 0, {given: "hi"}), and define_local stores its result as m.
        a.push({0, "made", "Ball", 4, "this"}).get_variable().push("attachMovie").call_method();
        a.define_local();
        a.push("m").get_variable().push("_name").get_member().push(" ").add2();
        a.push("m").get_variable().push("made").get_member().add2().push(" ").add2();
        a.push("m").get_variable().push("Ball").get_variable().instance_of().add2();
        a.push(" ").add2().push("m").get_variable().push("given").get_member().add2().trace();
        // Calls attachMovie("Nothing", "x", 1) and traces its result; no character is exported
        // under that name.
        a.push({1, "x", "Nothing", 3, "this"}).get_variable().push("attachMovie").call_method();
        a.trace();
    };
    kit::ScriptRig rig(kit::movie(
        {ball_sprite(), export_as(2, "Ball"), kit::do_action(define_and_register("Ball")),
         kit::do_action(attach), kit::show()},
        1));
    // The constructor trace comes before "made 1 true hi", so it ran inside attachMovie, and m
    // already has `given` at that point. The clip's frame script and onLoad only come after the
    // whole root script.
    EXPECT_EQ(rig.traces(),
              (std::vector<std::string>{"constructor, this is made", "made 1 true hi", "undefined",
                                        "frame of made, greeting hello", "onLoad, made 1"}));
    // The failed attach leaves exactly one script message naming the missing export.
    EXPECT_EQ(
        kit::messages_of(rig.player),
        (std::vector<std::string>{"script: attachMovie: nothing is exported as \"Nothing\""}));
}

}  // namespace
