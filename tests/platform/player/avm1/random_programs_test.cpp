// Programs made of random records (valid layout, nonsense meaning) must never bring the
// runtime down: each run ends, by its own end or by the limits, and the runtime stays usable.
#include <gtest/gtest.h>

#include <random>

#include "platform/player/avm1/runtime.h"
#include "platform/swf/avm1/actions.h"
#include "tests/platform/player/avm1/fake_stage.h"

namespace avm1_test {
namespace {

using swf::avm1::Action;
using swf::avm1::Op;

// Ops without payload that scripts use, and a few names that reach clips and built-ins.
constexpr Op kPlainOps[] = {
    Op::NextFrame,    Op::PreviousFrame, Op::Play,          Op::Stop,
    Op::Add,          Op::Subtract,      Op::Multiply,      Op::Divide,
    Op::Equals,       Op::Less,          Op::And,           Op::Or,
    Op::Not,          Op::StringEquals,  Op::StringLength,  Op::StringExtract,
    Op::Pop,          Op::ToInteger,     Op::GetVariable,   Op::SetVariable,
    Op::SetTarget2,   Op::StringAdd,     Op::GetProperty,   Op::SetProperty,
    Op::Trace,        Op::StringLess,    Op::Throw,         Op::CastOp,
    Op::RandomNumber, Op::CharToAscii,   Op::AsciiToChar,   Op::GetTime,
    Op::Delete,       Op::Delete2,       Op::DefineLocal,   Op::CallFunction,
    Op::Return,       Op::Modulo,        Op::NewObject,     Op::DefineLocal2,
    Op::InitArray,    Op::InitObject,    Op::TypeOf,        Op::TargetPath,
    Op::Enumerate,    Op::Add2,          Op::Less2,         Op::Equals2,
    Op::ToNumber,     Op::ToString,      Op::PushDuplicate, Op::StackSwap,
    Op::GetMember,    Op::SetMember,     Op::Increment,     Op::Decrement,
    Op::CallMethod,   Op::NewMethod,     Op::InstanceOf,    Op::Enumerate2,
    Op::BitAnd,       Op::BitLShift,     Op::BitURShift,    Op::StrictEquals,
    Op::Greater,      Op::Extends,       Op::End,
};
const char* const kNames[] = {"qing",      "a",      "_root",   "_parent",     "this",
                              "Key",       "Object", "isDown",  "gotoAndStop", "__proto__",
                              "prototype", "x",      "/qing/a", "qing.a:x",    "arguments",
                              "",          "length", "Math"};

// Picks one of five push kinds evenly: a name from kNames, an integer from -2 to 4 (random() % 7
// gives 0 to 6, minus 2), a register from 0 to 5, a constant index from 0 to 3, or undefined.
swf::avm1::PushValue random_value(std::mt19937& random) {
    switch (random() % 5) {
        case 0:
            return swf::avm1::PushString{kNames[random() % std::size(kNames)]};
        case 1:
            return swf::avm1::PushInt{static_cast<std::int32_t>(random() % 7) - 2};
        case 2:
            return swf::avm1::PushRegister{static_cast<std::uint8_t>(random() % 6)};
        case 3:
            return swf::avm1::PushConstant{static_cast<std::uint16_t>(random() % 4), false};
        default:
            return swf::avm1::PushUndefined{};
    }
}

// Builds 5 to 44 records (5 + random() % 40). Each record is a Push of one to three values two
// times in six, a StoreRegister into register 0 to 5 one time in six, or one of kPlainOps three
// times in six.
std::vector<Action> random_program(std::mt19937& random) {
    std::vector<Action> actions;
    const int count = 5 + static_cast<int>(random() % 40);
    auto pick = [&](int n) { return static_cast<int>(random() % n); };
    for (int i = 0; i < count; ++i) {
        switch (pick(6)) {
            case 0:
            case 1: {
                swf::avm1::PushPayload push;
                for (int k = 0; k <= pick(3); ++k) push.values.push_back(random_value(random));
                actions.push_back({Op::Push, push});
                break;
            }
            case 2:
                actions.push_back({Op::StoreRegister, swf::avm1::StoreRegisterPayload{
                                                          static_cast<std::uint8_t>(pick(6))}});
                break;
            default:
                // Plain ops carry an empty payload, so every record keeps a valid layout and
                // encoding is expected to succeed.
                actions.push_back({kPlainOps[pick(std::size(kPlainOps))], {}});
        }
    }
    return actions;
}

// Run as a movie runs them, and with a collection every few objects made, wherever one may run.
class Avm1RandomPrograms : public testing::TestWithParam<std::size_t> {};

// After each of the 1500 programs, the same key press, key release, onPress on qing and variable
// read follow, so whatever state the random code left behind is touched again from outside.
TEST_P(Avm1RandomPrograms, NeverBringTheRuntimeDown) {
    // A fixed seed makes every run produce the same 1500 programs, so a failure reproduces.
    std::mt19937 random(20261212);
    FakeStage stage;
    // The clip names match entries in kNames, so lookups such as "qing", "/qing/a" and "qing.a:x"
    // can reach a real clip as well as fail.
    const ClipHandle qing = stage.add(stage.root(), "qing");
    stage.add(qing, "a", 4);
    // These limits are what end runaway programs: calls nest at most 32 deep and a run stops after
    // 5000 actions. The test parameter sets collection_interval.
    player::avm1::Runtime runtime(
        stage, 8, {.max_call_depth = 32, .max_actions = 5000, .collection_interval = GetParam()});
    for (int program = 0; program < 1500; ++program) {
        std::vector<Action> actions = random_program(random);
        // Now and then an endless loop at the end: the action limit must end the run.
        if (program % 5 == 0) actions.push_back({Op::Jump, swf::avm1::BranchPayload{-5}});
        auto bytes = swf::avm1::encode_actions(actions);
        ASSERT_TRUE(bytes.ok());
        // Every third program runs with qing as its target and the rest with the root, so names
        // are resolved from both places.
        runtime.run_actions(program % 3 == 0 ? qing : stage.root(), *bytes);
        key_down(stage, runtime, 65, 97);
        key_up(stage, runtime, 65, 97);
        runtime.call_handler(qing, "onPress");
        // The result is ignored; only that the read returns matters.
        runtime.variable_as_string(stage.root(), "x");
    }
    // Still fully working afterwards.
    stage.traces.clear();
    // A fixed script whose only expected effect is the trace "ok", showing scripts still run after
    // all the random ones.
    const std::vector<std::uint8_t> hello = {0x96, 0x04, 0x00, 0x00, 'o', 'k', 0x00, 0x26, 0x00};
    runtime.run_actions(stage.root(), hello);
    EXPECT_EQ(stage.traces, (std::vector<std::string>{"ok"}));
}

// Each value reruns the whole loop with the same seed, so both collection settings see identical
// programs.
INSTANTIATE_TEST_SUITE_P(CollectingAsUsualOrOften, Avm1RandomPrograms, testing::Values(0, 8));

}  // namespace
}  // namespace avm1_test
