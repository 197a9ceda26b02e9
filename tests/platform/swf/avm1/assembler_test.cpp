// The assembler's layout work: constant pool, branch offsets across bodies, nested body sizes,
// and the misuses it reports instead of writing bad bytes.
#include <gtest/gtest.h>

#include "platform/swf/avm1/assembler.h"

namespace swf::avm1 {
namespace {

// Finishes the assembly and decodes the bytes back into records. If either step fails, the failure
// is recorded and an empty list is returned, so the caller's size assertions stop the test.
std::vector<Action> assemble(Assembler& a) {
    auto bytes = a.finish();
    EXPECT_TRUE(bytes.ok()) << bytes.error().describe();
    if (!bytes.ok()) return {};
    auto actions = decode_actions(*bytes);
    EXPECT_TRUE(actions.ok()) << actions.error().describe();
    return actions.ok() ? *actions : std::vector<Action>{};
}

// The string a pushed value stands for, through the pool when it is a constant.
std::string pushed_string(const std::vector<Action>& actions, const PushValue& value) {
    if (auto* s = std::get_if<PushString>(&value)) return s->value;
    // A constant only means something through the pool, which is taken to be the very first
    // record; at() throws on an index the pool does not have.
    const auto& pool = std::get<ConstantPoolPayload>(actions.front().payload).strings;
    return pool.at(std::get<PushConstant>(value).index);
}

// 300 distinct strings go into the pool once each, and the two repeats reuse existing entries.
// Indexes 0..255 use the narrow form and 256 upward the wide form, so s255 is narrow and s256 is
// wide. Records: the pool, 302 pushes, End.
TEST(Avm1Assembler, PoolHoldsEachStringOnceAndWidensPast255) {
    Assembler a;
    for (int i = 0; i < 300; ++i) a.push("s" + std::to_string(i));
    a.push("s0").push("s299");
    const auto actions = assemble(a);
    ASSERT_EQ(actions.size(), 1u + 302u + 1u);
    const auto& pool = std::get<ConstantPoolPayload>(actions[0].payload).strings;
    EXPECT_EQ(pool.size(), 300u);
    for (int i = 0; i < 300; ++i) {
        const auto& value = std::get<PushPayload>(actions[1 + i].payload).values[0];
        EXPECT_EQ(pushed_string(actions, value), "s" + std::to_string(i));
        EXPECT_EQ(std::get<PushConstant>(value).wide, i > 255) << i;
    }
    EXPECT_EQ(pushed_string(actions, std::get<PushPayload>(actions[301].payload).values[0]), "s0");
    EXPECT_EQ(pushed_string(actions, std::get<PushPayload>(actions[302].payload).values[0]),
              "s299");
    EXPECT_EQ(actions.back().op, Op::End);
}

// A 40001-byte string fills most of a pool record, whose payload length is limited to 65535 bytes.
// The first string joins the pool and is pushed as a constant; the second does not fit and is
// pushed as a literal. Records: pool, two pushes, End.
TEST(Avm1Assembler, PoolFullFallsBackToLiteralStrings) {
    Assembler a;
    const std::string big(40000, 'x');
    a.push(big + "1").push(big + "2");  // the second cannot join a pool of one record
    const auto actions = assemble(a);
    ASSERT_EQ(actions.size(), 4u);
    EXPECT_EQ(std::get<ConstantPoolPayload>(actions[0].payload).strings.size(), 1u);
    EXPECT_TRUE(
        std::holds_alternative<PushConstant>(std::get<PushPayload>(actions[1].payload).values[0]));
    EXPECT_EQ(std::get<PushString>(std::get<PushPayload>(actions[2].payload).values[0]).value,
              big + "2");
}

// Where a branch record lands, as an index into the decoded records.
std::size_t branch_target(const std::vector<Action>& actions, std::size_t index) {
    // A branch offset counts from the end of the branch record, which is where the next record
    // starts. An offset of 0 therefore lands on the next record, and a target matching no record
    // start counts as a failure.
    const std::size_t end = actions[index + 1].offset;
    const auto target = static_cast<std::size_t>(
        static_cast<std::ptrdiff_t>(end) + std::get<BranchPayload>(actions[index].payload).offset);
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (actions[i].offset == target) return i;
    }
    // ADD_FAILURE is non-fatal; returning 0 lets the caller's comparison report the wrong index as
    // well.
    ADD_FAILURE() << "branch at " << index << " lands on no record";
    return 0;
}

// top is bound after the pool is laid out, so it lands on record 1. The outer body covers records
// 4..10 and the inner body 7..8, so each code size is the byte span from its first record up to
// the record after its end. skip is bound inside outer, just after inner closes, at record 9.
TEST(Avm1Assembler, NestedBodiesGetTheirSizesAndBranchesTheirTargets) {
    Assembler a;
    Label top = a.new_label();
    Label after = a.new_label();
    a.bind(top).push("x").get_variable();
    BodyHandle outer = a.begin_function("outer", {"p"});
    {
        Label skip = a.new_label();
        a.push(true).branch_if_true(skip);
        BodyHandle inner = a.begin_function2("", {{1, "q"}}, {2, 0});
        a.push(Reg{1}).return_value();
        a.end_function(inner);
        a.bind(skip).push(1).return_value();
    }
    a.end_function(outer);
    a.jump(after).jump(top).bind(after).stop();
    const auto actions = assemble(a);
    ASSERT_FALSE(actions.empty());
    // pool, push, get, outer, push, if, inner, push, return, push, return, jump, jump, stop, end
    ASSERT_EQ(actions.size(), 15u);
    ASSERT_EQ(actions[3].op, Op::DefineFunction);
    ASSERT_EQ(actions[6].op, Op::DefineFunction2);
    const auto outer_size = std::get<DefineFunctionPayload>(actions[3].payload).code_size;
    const auto inner_size = std::get<DefineFunction2Payload>(actions[6].payload).code_size;
    EXPECT_EQ(outer_size, actions[11].offset - actions[4].offset);
    EXPECT_EQ(inner_size, actions[9].offset - actions[7].offset);
    EXPECT_EQ(branch_target(actions, 5), 9u);    // If skip
    EXPECT_EQ(branch_target(actions, 11), 13u);  // jump after
    EXPECT_EQ(branch_target(actions, 12), 1u);   // jump top: the first record after the pool
}

// Each case leaves the assembler misused in one way. finish must then fail with a message
// containing the given phrase instead of returning bytes.
TEST(Avm1Assembler, MisuseIsReportedByFinish) {
    struct Case {
        const char* name;
        std::function<void(Assembler&)> build;
        const char* mentions;
    };
    const Case cases[] = {
        {"unbound label", [](Assembler& a) { a.jump(a.new_label()); }, "never bound"},
        {"label bound twice",
         [](Assembler& a) {
             Label l = a.new_label();
             a.bind(l).stop().bind(l);
         },
         "bound twice"},
        {"open function", [](Assembler& a) { a.begin_function("f", {}); }, "still open"},
        {"bodies closed out of order",
         [](Assembler& a) {
             BodyHandle f = a.begin_function("f", {});
             a.begin_with();
             a.end_function(f);
         },
         "out of order"},
        {"function closed as a With", [](Assembler& a) { a.end_with(a.begin_function("f", {})); },
         "wrong kind"},
        {"payload action through op()", [](Assembler& a) { a.op(Op::Push); }, "needs a payload"},
        {"register beyond the count",
         [](Assembler& a) {
             a.begin_function2("f", {{3, "k"}}, {2, 0});
         },
         "beyond"},
        {"forward branch beyond 32767 bytes",
         [](Assembler& a) {
             Label far = a.new_label();
             a.jump(far);
             // Each stop is one byte, so 33000 of them put the label more than 32767 bytes ahead
             // of the jump, out of reach of a forward int16 offset.
             for (int i = 0; i < 33000; ++i) a.stop();
             a.bind(far);
         },
         "out of range"},
        {"function body beyond 65535 bytes",
         [](Assembler& a) {
             a.define_function("f", {}, [](Assembler& b) {
                 // 66000 one-byte records are more than a function's 16-bit code size can hold.
                 for (int i = 0; i < 66000; ++i) b.stop();
             });
         },
         "exceeds 65535"},
    };
    for (const Case& c : cases) {
        Assembler a;
        c.build(a);
        auto bytes = a.finish();
        ASSERT_FALSE(bytes.ok()) << c.name;
        EXPECT_NE(bytes.error().message.find(c.mentions), std::string::npos)
            << c.name << ": " << bytes.error().describe();
    }
}

TEST(Avm1Assembler, LongestBackwardBranchStillFits) {
    Assembler a;
    Label top = a.new_label();
    a.bind(top);
    for (int i = 0; i < 32763; ++i) a.stop();
    a.jump(top);  // 32763 + 5 = 32768 bytes back: the int16 minimum
    const auto actions = assemble(a);
    // No strings are pushed, so no pool record is emitted: 32763 stops, the jump at index 32763,
    // and End.
    ASSERT_EQ(actions.size(), 32765u);
    EXPECT_EQ(std::get<BranchPayload>(actions[32763].payload).offset, -32768);
}

}  // namespace
}  // namespace swf::avm1
