// Handlers the core calls: clip mouse handlers with `this` the clip, and the Key object with
// its listeners, written the way the piano's main script writes them.
#include <gtest/gtest.h>

#include "tests/platform/player/avm1/mouse_handlers.h"
#include "tests/platform/player/avm1/world.h"

namespace avm1_test {
namespace {

using swf::avm1::kPreloadThis;
using swf::avm1::Reg;

// qing.<key>.onPress = function () { this.gotoAndStop(3); };
// qing.<key>.onRelease = qing.<key>.onReleaseOutside = function () { this.gotoAndStop(1); };
void install_mouse_handlers(Assembler& a, const std::string& key) {
    // set_member takes object, name and value from the stack, so the clip goes down first, then
    // the name, then the function defined next.
    get_path(a, "qing." + key);
    a.push("onPress");
    // Preloading `this` puts the clip the handler runs on in register 1; the push lays down
    // argument 3, count 1, that clip and the method name, and pop drops the method's result.
    a.define_function2("", {}, {2, kPreloadThis}, [](Assembler& b) {
        b.push({3, 1, Reg{1}, "gotoAndStop"}).call_method().pop();
    });
    a.set_member();
    // This function stays on the stack after the onPress set_member has taken its three values; it
    // becomes the single function shared by onReleaseOutside and onRelease.
    a.define_function2("", {}, {2, kPreloadThis}, [](Assembler& b) {
        b.push({1, 1, Reg{1}, "gotoAndStop"}).call_method().pop();
    });
    // store_register copies the top into register 1 without removing it, hence the pop.
    a.store_register(1).pop();
    get_path(a, "qing." + key);
    a.push({"onReleaseOutside", Reg{1}}).set_member();
    get_path(a, "qing." + key);
    a.push({"onRelease", Reg{1}}).set_member();
}

TEST(Avm1Handlers, MouseHandlersRunWithThisTheClip) {
    World world;
    world.run([](Assembler& a) { install_mouse_handlers(a, "a"); });
    EXPECT_TRUE(has_any_mouse_handler(world.runtime, world.a));
    EXPECT_FALSE(has_any_mouse_handler(world.runtime, world.b));
    EXPECT_TRUE(world.runtime.has_handler(world.a, "onReleaseOutside"));
    EXPECT_FALSE(world.runtime.has_handler(world.a, "onRollOver"));

    // Clearing drops calls made while installing, so only the handlers' calls are compared.
    world.stage.calls.clear();
    EXPECT_TRUE(world.runtime.call_handler(world.a, "onPress"));
    // call_handler reports whether a handler was found and run; b has none.
    EXPECT_FALSE(world.runtime.call_handler(world.b, "onPress"));
    EXPECT_TRUE(world.runtime.call_handler(world.a, "onReleaseOutside"));
    EXPECT_TRUE(world.runtime.call_handler(world.a, "onRelease"));
    // onPress sends a to frame 3, then the two release names, holding one function, each send it
    // to frame 1.
    EXPECT_EQ(world.stage.calls,
              (std::vector<std::string>{"goto a 3 stop", "goto a 1 stop", "goto a 1 stop"}));
    EXPECT_TRUE(world.stage.logs.empty());
}

TEST(Avm1Handlers, HandlerSharedByTwoClipsSeesEachAsThis) {
    World world;
    world.run([](Assembler& a) {
        // function down() { this.gotoAndStop(3); }  qing.a.onPress = qing.b.onPress = down;
        a.define_function("down", {}, [](Assembler& b) {
            // A plain function has no preloaded registers, so `this` is read by name.
            b.push({3, 1, "this"}).get_variable().push("gotoAndStop").call_method().pop();
        });
        get_path(a, "qing.a");
        a.push("onPress");
        a.push("down").get_variable().set_member();
        get_path(a, "qing.b");
        a.push("onPress");
        a.push("down").get_variable().set_member();
    });
    world.stage.calls.clear();
    // b is called first, so the call order shows `this` is the clip the call runs on, not the clip
    // assigned first.
    world.runtime.call_handler(world.b, "onPress");
    world.runtime.call_handler(world.a, "onPress");
    EXPECT_EQ(world.stage.calls, (std::vector<std::string>{"goto b 3 stop", "goto a 3 stop"}));
}

// myan = new Object();
// myan.onKeyDown = function () { trace(Key.getAscii());
//     if (Key.isDown(65)) qing.a.gotoAndStop(3); if (Key.isDown(66)) qing.b.gotoAndStop(3); };
// myan.onKeyUp = function () { qing.a.gotoAndStop(1); qing.b.gotoAndStop(1); };
// Key.addListener(myan);
void install_key_listener(Assembler& a) {
    // new_object pops the class name and an argument count of 0, building a bare Object.
    a.push({"myan", 0, "Object"}).new_object().set_variable();
    a.push("myan").get_variable().push("onKeyDown");
    a.define_function2("", {}, {1, 0}, [](Assembler& b) {
        b.push({0, "Key"}).get_variable().push("getAscii").call_method().trace();
        for (const char* key : {"a", "b"}) {
            auto skip = b.new_label();
            // Maps a to key code 65 and b to 66 for the single isDown argument.
            b.push({key[0] - 'a' + 65, 1, "Key"}).get_variable().push("isDown").call_method();
            // Negating the answer makes the branch skip gotoAndStop when the key is not held.
            b.logical_not().branch_if_true(skip);
            // Argument and count go below the clip get_path pushes, giving call_method its
            // argument, count, object, name order.
            b.push({3, 1});
            get_path(b, std::string("qing.") + key);
            b.push("gotoAndStop").call_method().pop();
            b.bind(skip);
        }
    });
    a.set_member();
    a.push("myan").get_variable().push("onKeyUp");
    a.define_function2("", {}, {1, 0}, [](Assembler& b) {
        for (const char* key : {"a", "b"}) {
            b.push({1, 1});
            get_path(b, std::string("qing.") + key);
            b.push("gotoAndStop").call_method().pop();
        }
    });
    a.set_member();
    // myan is the one argument, 1 its count, and get_variable turns "Key" into the object.
    a.push({"myan"}).get_variable().push({1, "Key"}).get_variable();
    a.push("addListener").call_method().pop();
}

TEST(Avm1Handlers, KeyListenersSeeHeldKeys) {
    World world;
    world.run(install_key_listener);
    world.stage.calls.clear();

    // The second number is the character code, which getAscii traces.
    key_down(world.stage, world.runtime, 65, 97);
    EXPECT_EQ(world.stage.calls, (std::vector<std::string>{"goto a 3 stop"}));
    key_down(world.stage, world.runtime, 66, 66);  // a is still held: both are sent down
    EXPECT_EQ(world.stage.calls,
              (std::vector<std::string>{"goto a 3 stop", "goto a 3 stop", "goto b 3 stop"}));
    EXPECT_EQ(world.stage.traces, (std::vector<std::string>{"97", "66"}));

    world.stage.calls.clear();
    key_up(world.stage, world.runtime, 65, 97);
    EXPECT_EQ(world.stage.calls, (std::vector<std::string>{"goto a 1 stop", "goto b 1 stop"}));
    // b is still held; a is not.
    const auto held = [&world](int code) {
        return world.traced([code](Assembler& a) {
            a.push({code, 1, "Key"}).get_variable().push("isDown").call_method();
        });
    };
    EXPECT_EQ(held(66), "true");
    EXPECT_EQ(held(65), "false");
    // getCode gives the code of the latest key event, the release of 65, not the still-held 66.
    EXPECT_EQ(world.traced([](Assembler& a) {
        a.push({0, "Key"}).get_variable().push("getCode").call_method();
    }),
              "65");
    world.stage.held_keys.clear();  // the focus went elsewhere
    // isDown reads the stage's held keys when called, so clearing them turns 66 off with no key-up
    // event.
    EXPECT_EQ(held(66), "false");
    EXPECT_TRUE(world.stage.logs.empty());
}

TEST(Avm1Handlers, ListenersAddedTwiceRunOnceAndCanBeRemoved) {
    World world;
    world.run([](Assembler& a) {
        install_key_listener(a);
        // A second addListener of the same object changes nothing.
        a.push({"myan"}).get_variable().push({1, "Key"}).get_variable();
        a.push("addListener").call_method().pop();
    });
    // 32 matches neither 65 nor 66, so only the getAscii trace appears; one trace means the
    // listener ran once.
    key_down(world.stage, world.runtime, 32, 32);
    EXPECT_EQ(world.stage.traces, (std::vector<std::string>{"32"}));

    // removeListener answers true for a registered listener, which world.traced returns as text.
    EXPECT_EQ(world.traced([](Assembler& a) {
        a.push({"myan"}).get_variable().push({1, "Key"}).get_variable();
        a.push("removeListener").call_method();
    }),
              "true");
    world.stage.calls.clear();
    key_down(world.stage, world.runtime, 65, 97);
    key_up(world.stage, world.runtime, 65, 97);
    EXPECT_TRUE(world.stage.calls.empty());
    EXPECT_EQ(world.stage.traces.size(), 2u);  // the removeListener result only
}

TEST(Avm1Handlers, KeyConstantsAreThere) {
    World world;
    const std::pair<const char*, const char*> constants[] = {
        {"LEFT", "37"}, {"ENTER", "13"}, {"SPACE", "32"}, {"SHIFT", "16"}, {"DELETEKEY", "46"},
    };
    for (const auto& [name, code] : constants) {
        EXPECT_EQ(world.traced([name](Assembler& a) { get_path(a, std::string("Key.") + name); }),
                  code);
    }
}

TEST(Avm1Handlers, DetachedClipLosesHandlersAndReferences) {
    World world;
    world.run([](Assembler& a) {
        install_mouse_handlers(a, "a");
        // held is a root variable pointing at qing.a, read at the end to see what a reference to a
        // detached clip gives.
        a.push("held");
        get_path(a, "qing.a");
        a.set_variable();
        // A clip can be a key listener too.
        get_path(a, "qing.a");
        a.push("onKeyDown");
        a.define_function("", {}, [](Assembler& b) { b.push("clip listener").trace(); });
        a.set_member();
        get_path(a, "qing.a");
        a.push({1, "Key"}).get_variable().push("addListener").call_method().pop();
    });
    key_down(world.stage, world.runtime, 70, 102);
    EXPECT_EQ(world.stage.traces, (std::vector<std::string>{"clip listener"}));

    // Runtime and stage both drop the clip; after that it has no handlers, its key listener stays
    // silent and held reads as undefined.
    world.runtime.detach_clip(world.a);
    world.stage.remove(world.a);
    EXPECT_FALSE(has_any_mouse_handler(world.runtime, world.a));
    EXPECT_FALSE(world.runtime.call_handler(world.a, "onPress"));
    key_down(world.stage, world.runtime, 70, 102);
    EXPECT_EQ(world.stage.traces.size(), 1u);
    EXPECT_EQ(world.traced([](Assembler& a) { a.push("held").get_variable().type_of(); }),
              "undefined");
}

}  // namespace
}  // namespace avm1_test
