// The keyboard state has one owner, the stage: scripts run by the real runtime see exactly what
// the stage holds, with one rule for codes that cannot be a held key (0, negative, beyond 255).
#include <gtest/gtest.h>

#include <string>

#include "platform/player/core/player.h"
#include "platform/player/core/script/avm1_engine.h"
#include "platform/swf/avm1/assembler.h"
#include "tests/platform/player/core/movie_kit.h"

namespace {

using swf::avm1::Assembler;

// Key listener: on every key event, code = Key.getCode(), ascii = Key.getAscii(),
// held = Key.isDown(code), a_held = Key.isDown(65).
swf::Tag listener_script() {
    Assembler a;
    // Creates an Object, gives it an onKeyDown and an onKeyUp that run the same record body, then
    // registers it with Key.addListener; the tests read what it sets from the root.
    a.push({"listener", 0, "Object"}).new_object().set_variable();
    const auto record = [](Assembler& b) {
        // The target name goes first, then argument count 0 and "Key"; get_variable turns "Key"
        // into the object, call_method consumes the method name, object and count, and
        // set_variable stores the result under the name pushed first.
        b.push({"code", 0, "Key"}).get_variable().push("getCode").call_method().set_variable();
        b.push({"ascii", 0, "Key"}).get_variable().push("getAscii").call_method().set_variable();
        // For isDown the stack holds "held", the value of code, then count 1 and the Key object.
        b.push({"held", "code"}).get_variable();
        b.push({1, "Key"}).get_variable().push("isDown").call_method().set_variable();
        b.push({"a_held", 65, 1, "Key"}).get_variable().push("isDown").call_method();
        b.set_variable();
    };
    for (const char* handler : {"onKeyDown", "onKeyUp"}) {
        a.push("listener").get_variable().push(handler);
        a.define_function("", {}, record);
        a.set_member();
    }
    a.push({"listener"}).get_variable().push({1, "Key"}).get_variable();
    a.push("addListener").call_method().pop();
    auto bytes = a.finish();
    EXPECT_TRUE(bytes.ok());
    // When assembly fails the script is one zero byte, so the movie still loads with no listener.
    return swf::DoAction{bytes.ok() ? bytes.value() : std::vector<std::uint8_t>{0}};
}

struct Keyboard {
    player::Player player;
    Keyboard() {
        player.set_script_engine_factory(player::make_avm1_engine);
        player.load_movie(kit::movie({listener_script(), kit::show()}, 1));
    }
    std::string var(const char* name) {
        // Unset variables read as "?".
        return player.script_engine()->variable_text(player.stage().root(), name).value_or("?");
    }
};

TEST(KeyState, ScriptsSeeTheStagesRuleForEveryKeyCode) {
    struct Case {
        const char* name;
        int code;
        int ascii;
        bool held;  // by the stage and by Key.isDown(code) alike
    };
    const Case cases[] = {
        {"a letter", 65, 'a', true},
        {"the highest code", 255, 0, true},
        {"code 0 is no key", 0, 0, false},
        {"a negative code", -1, 0, false},
        {"a code beyond 255 is not another key's alias", 65 + 256, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Keyboard keyboard;
        keyboard.player.key_down(c.code, c.ascii);
        EXPECT_EQ(keyboard.player.stage().is_key_down(c.code), c.held);
        EXPECT_EQ(keyboard.var("held"), c.held ? "true" : "false");
        EXPECT_EQ(keyboard.var("a_held"), c.code == 65 ? "true" : "false");
        EXPECT_EQ(keyboard.var("code"), std::to_string(c.code));
        EXPECT_EQ(keyboard.var("ascii"), std::to_string(c.ascii));
        // The last code is kept as given even when it is not a held key, such as -1.
        EXPECT_EQ(keyboard.player.stage().last_key_code(), c.code);
    }
}

TEST(KeyState, ReleasesAndLostFocusAreSeenByScripts) {
    Keyboard keyboard;
    keyboard.player.key_down(65, 'a');
    keyboard.player.key_down(66, 'b');
    keyboard.player.key_up(66, 'b');
    EXPECT_EQ(keyboard.var("code"), "66");
    EXPECT_EQ(keyboard.var("held"), "false");
    EXPECT_EQ(keyboard.var("a_held"), "true");

    keyboard.player.focus_lost();
    // Lost focus calls no listener, so another key event is needed before a_held is read again.
    keyboard.player.key_up(67, 'c');  // any event lets the listener look again
    EXPECT_EQ(keyboard.var("a_held"), "false");
    EXPECT_FALSE(keyboard.player.stage().is_key_down(65));
}

}  // namespace
