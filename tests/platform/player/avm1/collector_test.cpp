// The collector: objects scripts still use survive collections at the awkward moments (while a
// built-in, a conversion, a getter, a watch or a listener loop holds them in C++ variables, or
// while only a running frame holds them), and memory stays flat when scripts make cycles,
// between runs and within one long run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/swf/avm1/actions.h"
#include "tests/platform/player/avm1/language_cases.h"

namespace avm1_test {
namespace {

using player::avm1::Runtime;
using player::avm1::RuntimeLimits;
using swf::avm1::Action;
using swf::avm1::Op;

// function mk(n) { var o = new Object(); o.n = n; return o; }
const std::string kMake =
    "fn:mk:n { 'o' 0 'Object' new local 'o' get 'n' 'n' get mset 'o' get ret } ";
// Drops a new function and its prototype (a cycle): garbage for the next collection.
const std::string kGarbage = " fn::: { } pop 0 'Object' new pop ";
// Collects after every action that made an object, wherever a collection may run.
constexpr RuntimeLimits kCollectAllTheTime{.max_actions = 200000, .collection_interval = 1};

TEST(Avm1Collector, ObjectsInUseSurviveCollectionsAtAwkwardMoments) {
    run_cases({
        {"popped operands while valueOf runs", 8,
         kMake +
             "fn:mkv:n { 'o' 'n' get 1 'mk' call local "
             "'o' get 'valueOf' fn::: {" +
             kGarbage +
             "'this' get 'n' mget ret } mset 'o' get ret } "
             "1 1 'mkv' call 2 1 'mkv' call + trace",
         "3|"},
        {"an object literal whose name converts through toString", 8,
         kMake + "fn:namer:: { 'o' 0 'Object' new local 'o' get 'toString' fn::: {" + kGarbage +
             "'k' ret } mset 'o' get ret } "
             "'lit' 0 'namer' call 5 1 'mk' call 1 obj set 'lit' get 'k' mget 'n' mget trace",
         "5|"},
        {"a getter and a setter that make garbage", 8,
         kMake + "'o' 0 'Object' new set null fn::: {" + kGarbage +
             "9 1 'mk' call ret } 'g' 3 'o' get 'addProperty' mcall pop "
             "'o' get 'g' mget 'n' mget trace "
             "fn::v {" +
             kGarbage +
             "'this' get '_s' 'v' get mset } fn::: { 'this' get '_s' mget ret } "
             "'s' 3 'o' get 'addProperty' mcall pop "
             "'o' get 's' 12 1 'mk' call mset 'o' get 's' mget 'n' mget trace",
         "9|12|"},
        {"a sort compare function that empties the array it sorts", 8,
         kMake + "'a' 2 1 'mk' call 1 1 'mk' call 3 1 'mk' call 3 arr set fn::x,y {" + kGarbage +
             "'a' get 'length' 0 mset 'x' get 'n' mget 'y' get 'n' mget - ret } "
             "1 'a' get 'sort' mcall pop "
             "'a' get 0 mget 'n' mget trace 'a' get 2 mget 'n' mget trace",
         "1|3|"},
        {"Function.apply and call with a new this and new arguments", 8,
         kMake + "fn:f:p {" + kGarbage +
             "'this' get 'n' mget trace 'p' get 'n' mget trace } "
             "5 1 'mk' call 1 arr 4 1 'mk' call 2 'f' get 'apply' mcall pop "
             "8 1 'mk' call 7 1 'mk' call 2 'f' get 'call' mcall pop",
         "4|5|7|8|"},
        {"a watch callback that makes garbage", 8,
         kMake + "'o' 0 'Object' new set fn::name,old,nw {" + kGarbage +
             "'nw' get ret } 'x' 2 'o' get 'watch' mcall pop "
             "'o' get 'x' 13 1 'mk' call mset 'o' get 'x' mget 'n' mget trace",
         "13|"},
        {"__resolve making the answer", 8,
         kMake + "'o' 0 'Object' new set 'o' get '__resolve' fn::name {" + kGarbage +
             "14 1 'mk' call ret } mset 'o' get 'missing' mget 'n' mget trace",
         "14|"},
        {"a method's this held only by its frame", 8,
         kMake + "'Object' get 'prototype' mget 'show' fn::: {" + kGarbage +
             "'this' get 'n' mget trace } mset 0 15 1 'mk' call 'show' mcall pop",
         "15|"},
        {"a With object held only by the scope chain", 8,
         kMake + "16 1 'mk' call with {" + kGarbage + "'n' get trace }", "16|"},
        {"registers and the stack", 8,
         kMake + "17 1 'mk' call store$1 pop 18 1 'mk' call" + kGarbage + kGarbage +
             "$1 'n' mget trace 'n' mget trace",
         "17|18|"},
        {"a closure's defining scope", 8,
         kMake +
             "fn:outer:: { 'v' 20 1 'mk' call local fn::: { 'v' get 'n' mget ret } ret } "
             "'inner' 0 'outer' call set" +
             kGarbage + "0 'inner' call trace",
         "20|"},
        {"a new instance while its constructor runs", 8,
         kMake + "fn:C:: {" + kGarbage +
             "'this' get 'n' 19 mset } 'c' 0 'C' new set 'c' get 'n' mget trace",
         "19|"},
    });
}

// The records of a stack script without its End, strings pushed in place, to be put together
// with records written by hand.
std::vector<Action> records(const std::string& text) {
    auto decoded = swf::avm1::decode_actions(StackScript::assemble(text, {.constant_pool = false}));
    EXPECT_TRUE(decoded.ok());
    std::vector<Action> actions = decoded.ok() ? *decoded : std::vector<Action>{};
    if (!actions.empty() && actions.back().op == Op::End) actions.pop_back();
    return actions;
}

std::uint16_t byte_size(const std::vector<Action>& actions) {
    auto bytes = swf::avm1::encode_actions(actions);
    EXPECT_TRUE(bytes.ok());
    return bytes.ok() ? static_cast<std::uint16_t>(bytes->size()) : 0;
}

void append(std::vector<Action>& to, const std::vector<Action>& actions) {
    to.insert(to.end(), actions.begin(), actions.end());
}

// try { <try body> } finally { <finally body> }, or with a catch into variable e.
std::vector<Action> try_block(const std::string& body, const std::string& handler, bool is_catch) {
    const std::vector<Action> first = records(body);
    const std::vector<Action> second = records(handler);
    swf::avm1::TryPayload payload;
    payload.flags = is_catch ? 0x01 : 0x02;
    payload.catch_name = "e";
    payload.try_size = byte_size(first);
    (is_catch ? payload.catch_size : payload.finally_size) = byte_size(second);
    std::vector<Action> actions{Action{Op::Try, payload}};
    append(actions, first);
    append(actions, second);
    return actions;
}

// function name() { <body> }
std::vector<Action> define_function(const std::string& name, const std::vector<Action>& body) {
    std::vector<Action> actions{
        Action{Op::DefineFunction, swf::avm1::DefineFunctionPayload{name, {}, byte_size(body)}}};
    append(actions, body);
    return actions;
}

TEST(Avm1Collector, AFinallyBodyKeepsTheValueReturnedOrThrownBeforeIt) {
    std::vector<Action> script = records(kMake);
    // function returns() { try { return mk(21); } finally { garbage } }
    append(script,
           define_function("returns", try_block("21 1 'mk' call ret", kGarbage + kGarbage, false)));
    // function throws() { try { throw mk(22); } finally { garbage } }
    append(script, define_function("throws",
                                   try_block("22 1 'mk' call Throw", kGarbage + kGarbage, false)));
    append(script, records("0 'returns' call 'n' mget trace"));
    append(script, try_block("0 'throws' call pop", "'e' get 'n' mget trace", true));
    script.push_back(Action{Op::End, {}});
    auto bytes = swf::avm1::encode_actions(script);
    ASSERT_TRUE(bytes.ok()) << bytes.error().describe();

    FakeStage stage;
    Runtime runtime(stage, 8, kCollectAllTheTime);
    runtime.run_actions(stage.root(), *bytes);
    EXPECT_EQ(stage.traces, (std::vector<std::string>{"21", "22"}));
    EXPECT_TRUE(stage.logs.empty()) << stage.logs.front();
}

TEST(Avm1Collector, AListenerRemovingTheNextOneDoesNotFreeItBeforeItsCall) {
    FakeStage stage;
    Runtime runtime(stage, 8, kCollectAllTheTime);
    // The first listener removes the second and drops the only script reference to it; the
    // event still reaches the second, which was present when the event came.
    runtime.run_actions(
        stage.root(),
        StackScript::assemble(
            kMake + "'second' 23 1 'mk' call set 'second' get 'onKeyDown' fn::: {" + kGarbage +
            "'second ' 'this' get 'n' mget + trace } mset "
            "'first' 0 'Object' new set 'first' get 'onKeyDown' fn::: { "
            "'second' get 1 'Key' get 'removeListener' mcall pop 'second' undefined set" +
            kGarbage + kGarbage + "'first' trace } mset " +
            "'first' get 1 'Key' get 'addListener' mcall pop "
            "'second' get 1 'Key' get 'addListener' mcall pop"));
    runtime.key_down();
    runtime.key_down();
    EXPECT_EQ(stage.traces, (std::vector<std::string>{"first", "second 23", "first"}));
    EXPECT_TRUE(stage.logs.empty()) << stage.logs.front();
}

// A stage whose root going to frame 2 removes clip "mc", as a timeline without it would.
class RemovingStage : public FakeStage {
  public:
    Runtime* runtime = nullptr;
    ClipHandle mc = add(root(), "mc");

    void goto_frame(ClipHandle clip, std::uint32_t frame, bool play) override {
        FakeStage::goto_frame(clip, frame, play);
        if (clip == root() && frame == 2 && runtime) {
            runtime->detach_clip(mc);
            remove(mc);
        }
    }
};

TEST(Avm1Collector, AClipRemovedByItsOwnHandlerFinishesTheHandler) {
    RemovingStage stage;
    Runtime runtime(stage, 8, kCollectAllTheTime);
    stage.runtime = &runtime;
    runtime.run_actions(
        stage.root(),
        StackScript::assemble(kMake + "'mc' get 'onPress' fn::: { 'keep' 24 1 'mk' call local " +
                              "2 1 '_root' get 'gotoAndStop' mcall pop" + kGarbage + kGarbage +
                              "'keep' get 'n' mget trace 'done' trace } mset"));
    EXPECT_TRUE(runtime.call_handler(stage.mc, "onPress"));
    EXPECT_EQ(stage.traces, (std::vector<std::string>{"24", "done"}));
    EXPECT_FALSE(runtime.call_handler(stage.mc, "onPress"));
    EXPECT_TRUE(stage.logs.empty()) << stage.logs.front();
}

// A stage that notes how many objects the runtime holds whenever a script traces.
class CountingStage : public FakeStage {
  public:
    const Runtime* runtime = nullptr;
    std::vector<std::size_t> counts;

    void trace(std::string_view message) override {
        FakeStage::trace(message);
        counts.push_back(runtime->script_objects());
    }
};

// for (i = 0; i < iterations; i++) { F = function () {}; F.prototype.constructor = F;
//   o = new F(); o.self = o; if (i % 2000 == 0) trace(i); }
// Five objects an iteration: the function, its prototype, the instance, and the constructor
// call's activation and arguments.
std::string cycles_loop(int iterations) {
    return "0 store$1 pop label:top "
           "'F' fn::: { } set 'F' get 'prototype' mget 'constructor' 'F' get mset "
           "'o' 0 'F' new set 'o' get 'self' 'o' get mset "
           "$1 2000 % 0 == ! if:skip $1 trace label:skip "
           "$1 1 + store$1 pop $1 " +
           std::to_string(iterations) + " < if:top";
}

TEST(Avm1Collector, MemoryStaysFlatWhileScriptsMakeCycles) {
    // Within one run: 40,000 iterations make 200,000 objects.
    {
        CountingStage stage;
        Runtime runtime(stage);
        stage.runtime = &runtime;
        runtime.run_actions(stage.root(), StackScript::assemble(cycles_loop(40000)));
        EXPECT_TRUE(stage.logs.empty()) << stage.logs.front();
        ASSERT_EQ(stage.counts.size(), 20u);
        EXPECT_LT(*std::max_element(stage.counts.begin(), stage.counts.end()), 12000u);
        // The last object made is whole.
        runtime.run_actions(stage.root(),
                            StackScript::assemble("'o' get 'self' mget 'constructor' mget "
                                                  "'prototype' mget 'constructor' mget typeof "
                                                  "trace"));
        EXPECT_EQ(stage.traces.back(), "function");
    }
    // Frame after frame, no collection asked for: 300 frames of 1,000 objects each.
    {
        FakeStage stage;
        Runtime runtime(stage);
        const auto frame_script = StackScript::assemble(cycles_loop(200));
        std::vector<std::size_t> counts;
        for (int frame = 0; frame < 300; ++frame) {
            runtime.run_actions(stage.root(), frame_script);
            counts.push_back(runtime.script_objects());
        }
        EXPECT_TRUE(stage.logs.empty()) << stage.logs.front();
        const auto first_half_most = *std::max_element(counts.begin(), counts.begin() + 150);
        const auto second_half_most = *std::max_element(counts.begin() + 150, counts.end());
        EXPECT_LT(first_half_most, 12000u);
        // Collections fall at slightly different points of the frames' work; an object kept
        // by every frame would add 150.
        EXPECT_LT(second_half_most, first_half_most + 100);
    }
}

}  // namespace
}  // namespace avm1_test
