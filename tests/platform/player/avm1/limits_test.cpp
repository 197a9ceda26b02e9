// Runaway scripts, deep recursion, oversized strings and undecodable bytes: each stops only
// the offending run, with a message on the log, and the runtime carries on.
#include <gtest/gtest.h>

#include "tests/platform/player/avm1/mouse_handlers.h"
#include "tests/platform/player/avm1/stack_script.h"
#include "tests/platform/player/avm1/world.h"

namespace avm1_test {
namespace {

using swf::avm1::Reg;

// True when any log line contains the fragment, so tests match a message without its full wording.
bool logged(const World& world, const std::string& part) {
    for (const auto& line : world.stage.logs) {
        if (line.find(part) != std::string::npos) return true;
    }
    return false;
}

TEST(Avm1Limits, EndlessLoopIsStoppedAndTheNextScriptRuns) {
    World world;
    world.run([](Assembler& a) {
        a.push({"n", 0}).set_variable();
        auto top = a.new_label();
        // Each pass reads n, adds one, stores it and jumps back; nothing leaves the loop, so only
        // the action cap ends it.
        a.bind(top).push({"n", "n"}).get_variable().increment().set_variable().jump(top);
    });
    EXPECT_TRUE(logged(world, "more than 200000 actions")) << world.stage.logs.size();
    // The loop ran until the limit: its variable shows how far.
    const auto n = world.runtime.variable_as_string(world.root, "n");
    ASSERT_TRUE(n.has_value());
    // A pass is a handful of actions, so 200000 actions allow tens of thousands of passes; over
    // 30000 shows the run was cut at the cap, not earlier.
    EXPECT_GT(std::stod(*n), 30000);
    EXPECT_EQ(world.traced([](Assembler& a) { a.push("fine"); }), "fine");
}

TEST(Avm1Limits, ARunIsStoppedByTime) {
    // No action cap: only the clock ends this loop, with one message, and the next run starts
    // with a full allowance.
    FakeStage stage;
    player::avm1::Runtime runtime(stage, 8, {.max_seconds = 0.05});
    Assembler a;
    a.push({"n", 0}).set_variable();
    auto top = a.new_label();
    a.bind(top).push({"n", "n"}).get_variable().increment().set_variable().jump(top);
    runtime.run_actions(stage.root(), finish(a));
    ASSERT_EQ(stage.logs.size(), 1u);
    EXPECT_NE(stage.logs[0].find("ran longer than 0.05 s"), std::string::npos) << stage.logs[0];
    Assembler next;
    // n > 0 shows the loop made progress and n survived the stop.
    next.push({"n"}).get_variable().push(0).greater().trace();
    runtime.run_actions(stage.root(), finish(next));
    EXPECT_EQ(stage.traces, (std::vector<std::string>{"true"}));
    EXPECT_EQ(stage.logs.size(), 1u);
}

// function r(n) { if (n > 0) return r(n - 1) + 1; return 0; }  then trace(r(depth))
std::string recurse(World& world, int depth) {
    return world.traced([depth](Assembler& a) {
        // n arrives in register 1 of the two registers r uses.
        a.define_function2("r", {{1, "n"}}, {2, 0}, [](Assembler& b) {
            auto base = b.new_label();
            // When n > 0 is false, jump to the base case returning 0.
            b.push({Reg{1}, 0}).greater().logical_not().branch_if_true(base);
            // Calls r with the one argument n - 1, then adds 1 to its result.
            b.push({Reg{1}, 1}).subtract().push({1, "r"}).call_function();
            b.push(1).add2().return_value();
            b.bind(base).push(0).return_value();
        });
        // world.traced traces the value left on the stack, so a finished r(d) yields the text of
        // d.
        a.push({depth, 1, "r"}).call_function();
    });
}

TEST(Avm1Limits, RecursionIsBoundedAt256Levels) {
    struct Case {
        int depth;
        bool stopped;
    };
    // r(d) nests d + 1 calls, from d down to 0; 255 and 256 pin the edge of the default limit, and
    // 5000 fails just like 256.
    for (const Case c : {Case{100, false}, Case{255, false}, Case{256, true}, Case{5000, true}}) {
        World world;
        const std::string result = recurse(world, c.depth);
        EXPECT_EQ(logged(world, "deeper than 256"), c.stopped) << c.depth;
        // A stopped run traces nothing: no partial result is left.
        EXPECT_EQ(result, c.stopped ? "<no trace>" : std::to_string(c.depth)) << c.depth;
    }
}

TEST(Avm1Limits, TheDeepestRecursionAMovieMayAskForFitsTheStack) {
    // ScriptLimits can raise the depth; the player allows up to 1000 levels.
    World world;
    // The first argument raises the depth limit to 1000, moving the edge to 999 passing and 1000
    // stopping.
    world.runtime.set_script_limits(1000, 15);
    EXPECT_EQ(recurse(world, 999), "999");
    EXPECT_EQ(recurse(world, 1000), "<no trace>");
    EXPECT_TRUE(logged(world, "deeper than 1000"));
}

TEST(Avm1Limits, CustomLimitsApply) {
    FakeStage stage;
    player::avm1::Runtime runtime(stage, 8, {.max_call_depth = 8, .max_actions = 1000});
    Assembler a;
    auto top = a.new_label();
    a.bind(top).jump(top);
    runtime.run_actions(stage.root(), finish(a));
    ASSERT_EQ(stage.logs.size(), 1u);
    EXPECT_NE(stage.logs[0].find("more than 1000 actions"), std::string::npos);
    // The count may pass the cap only by the one action that tripped it.
    EXPECT_LE(runtime.actions_run(), 1001u);
}

TEST(Avm1Limits, RunawayKeyListenerDoesNotBlockLaterEvents) {
    World world;
    world.run([](Assembler& a) {
        a.push({"spin", 0, "Object"}).new_object().set_variable();
        a.push("spin").get_variable().push("onKeyDown");
        a.define_function("", {}, [](Assembler& b) {
            b.push({0, "Key"}).get_variable().push("getCode").call_method().trace();
            auto top = b.new_label();
            auto done = b.new_label();
            // Only code 81 branches past the endless loop; any other code spins until the run is
            // stopped.
            b.push({0, "Key"}).get_variable().push("getCode").call_method().push(81).equals2();
            b.branch_if_true(done);
            b.bind(top).jump(top);
            b.bind(done);
        });
        a.set_member();
        a.push({"spin"}).get_variable().push({1, "Key"}).get_variable();
        a.push("addListener").call_method().pop();
    });
    key_down(world.stage, world.runtime, 80, 112);  // P spins forever
    EXPECT_TRUE(logged(world, "more than"));
    key_down(world.stage, world.runtime, 81, 113);  // Q returns at once
    // Both codes traced with one message: the stopped run did not keep the next event from the
    // same listener.
    EXPECT_EQ(world.stage.traces, (std::vector<std::string>{"80", "81"}));
    EXPECT_EQ(world.stage.logs.size(), 1u);
}

TEST(Avm1Limits, StringDoublingStopsBeforeMemoryRunsOut) {
    World world;
    world.run([](Assembler& a) {
        a.push({"s", "0123456789abcdef"}).set_variable();
        auto top = a.new_label();
        // Each pass sets s to s + s, doubling from 16 characters.
        a.bind(top).push({"s", "s"}).get_variable().push("s").get_variable().add2();
        a.set_variable().jump(top);
    });
    EXPECT_TRUE(logged(world, "string grew"));
    // 16u << 20 is the length after twenty doublings of the 16-character start; the kept s must
    // not exceed it.
    EXPECT_LE(world.runtime.variable_as_string(world.root, "s")->size(), 16u << 20);
}

TEST(Avm1Limits, HugeArraysStopTheRunInsteadOfExhaustingMemory) {
    // s = "a", doubled 21 times (2 M characters), then s.split("").
    World world;
    // Register 1 counts passes; after 21 doublings s holds 2097152 characters, which split("")
    // would make one element each.
    world.runtime.run_actions(world.root,
                              StackScript::assemble("'s' 'a' set 0 store$1 pop label:top "
                                                    "'s' 's' get 's' get + set $1 1 + store$1 pop "
                                                    "$1 21 < if:top '' 1 's' get 'split' mcall pop "
                                                    "'after' trace"));
    // The split is refused, and after is never traced because the whole run stops there.
    EXPECT_TRUE(logged(world, "more parts than an array may hold"));
    EXPECT_TRUE(world.stage.traces.empty());
}

TEST(Avm1Limits, UndecodableBytesRunNothing) {
    World world;
    const std::vector<std::uint8_t> bad = {0x96, 0x02, 0x00, 0x00, 0x61, 0x26, 0x00};  // no NUL
    // Undecodable bytes are rejected as a whole: the runtime logs and runs none of them.
    world.runtime.run_actions(world.root, bad);
    EXPECT_TRUE(world.stage.traces.empty());
    EXPECT_TRUE(logged(world, "script not run"));
    // Bytes cut inside a record: nothing before the cut runs either.
    const std::vector<std::uint8_t> cut = {0x07, 0x96, 0x05, 0x00, 0x07, 0x01};
    world.stage.calls.clear();
    world.runtime.run_actions(world.root, cut);
    EXPECT_TRUE(world.stage.calls.empty());
}

TEST(Avm1Limits, UnbalancedStackReadsUndefined) {
    World world;
    world.run([](Assembler& a) {
        // Popping an empty stack gives undefined, and undefined + undefined is NaN.
        a.pop().pop().add2().trace();  // nothing on the stack
        // With nothing on the stack, get_member and call_method each read undefined.
        a.get_member().trace();
        a.call_method().trace();
        a.push("alive").trace();
    });
    EXPECT_EQ(world.stage.traces,
              (std::vector<std::string>{"NaN", "undefined", "undefined", "alive"}));
}

TEST(Avm1Limits, PrototypeLoopsDoNotHang) {
    World world;
    world.run([](Assembler& a) {
        get_path(a, "qing.a");
        a.push("__proto__");
        get_path(a, "qing.a");
        // qing.a becomes its own prototype, so a lookup walking __proto__ would revisit it
        // forever.
        a.set_member();
        get_path(a, "qing.a");
        a.push("anything").get_member().trace();
        a.push({"o", 0, "Object"}).new_object().set_variable();
        a.push("o").get_variable().push("__proto__").push("o").get_variable().set_member();
        // instanceof walks the looped chain too, never reaching Object.prototype, so it answers
        // false.
        a.push("o").get_variable().push("Object").get_variable().instance_of().trace();
    });
    EXPECT_EQ(world.stage.traces, (std::vector<std::string>{"undefined", "false"}));
    EXPECT_FALSE(world.runtime.has_handler(world.a, "onPress"));
    EXPECT_FALSE(has_any_mouse_handler(world.runtime, world.a));
}

}  // namespace
}  // namespace avm1_test
