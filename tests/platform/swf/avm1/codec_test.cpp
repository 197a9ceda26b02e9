// Decoding and encoding action records: round trips for every payload kind and clear errors
// on truncated or malformed bytes.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/swf/avm1/actions.h"
#include "tests/platform/swf/avm1/hex.h"

namespace swf::avm1 {
namespace {

using avm1_test::hex_bytes;
using avm1_test::to_hex;

// One record of every payload kind, each at an edge: a reserved flag bit, register parameters out
// of order, empty strings, the int32 minimum, and constant 7 in both narrow and wide form as well
// as the widest index. It also holds an unknown code at or above 0x80 with raw bytes and one below
// 0x80 without a payload. The body sizes of 1 cover the single record that follows; the second Try
// has empty bodies.
std::vector<Action> every_payload_kind() {
    DefineFunction2Payload f2;
    f2.name = "onKeyDown";
    f2.register_count = 4;
    // The reserved bit has no named flag, yet it must survive the round trip unchanged.
    f2.flags = kPreloadThis | kSuppressArguments | kPreloadParent | 0x0200;  // a reserved bit
    f2.params = {{1, "a"}, {0, "b"}, {3, "c"}};
    f2.code_size = 1;
    TryPayload try_named{0x03, 1, 1, 1, "e", 0};
    TryPayload try_register{0x05, 0, 0, 0, "", 7};
    GotoFrame2Payload goto_bias;
    goto_bias.play = true;
    goto_bias.has_scene_bias = true;
    goto_bias.scene_bias = 513;
    goto_bias.reserved = 0x2A;
    return {
        {Op::ConstantPool, ConstantPoolPayload{{"qing", "", "\xE5\x8A\xA0"}}},
        {Op::Push,
         PushPayload{{PushString{"x"}, PushFloat{2.5f}, PushNull{}, PushUndefined{},
                      PushRegister{255}, PushBool{true}, PushBool{false}, PushDouble{-1e300},
                      PushInt{-2147483647 - 1}, PushConstant{7, false}, PushConstant{7, true},
                      PushConstant{65535, true}}}},
        {Op::GotoFrame, GotoFramePayload{65535}},
        {Op::GetUrl, GetUrlPayload{"http://example.com/", ""}},
        {Op::StoreRegister, StoreRegisterPayload{0}},
        {Op::WaitForFrame, WaitForFramePayload{3, 2}},
        {Op::WaitForFrame2, WaitForFramePayload{0, 9}},
        {Op::SetTarget, StringPayload{"/qing/a"}},
        {Op::GoToLabel, StringPayload{"piano"}},
        {Op::DefineFunction, DefineFunctionPayload{"f", {"p", "q"}, 1}},
        {Op::Stop, NoPayload{}},
        {Op::DefineFunction2, f2},
        {Op::Play, NoPayload{}},
        {Op::Try, try_named},
        {Op::Stop, NoPayload{}},
        {Op::Stop, NoPayload{}},
        {Op::Stop, NoPayload{}},
        {Op::Try, try_register},
        {Op::With, WithPayload{1}},
        {Op::Pop, NoPayload{}},
        {Op::GetUrl2, GetUrl2Payload{0xC2}},
        {Op::GotoFrame2, goto_bias},
        {Op::GotoFrame2, GotoFrame2Payload{}},
        {Op::Call, NoPayload{}},
        {Op::Jump, BranchPayload{0}},
        {Op::If, BranchPayload{-5}},
        {static_cast<Op>(0xFE), RawPayload{{1, 2, 3}}},
        {static_cast<Op>(0x7E), NoPayload{}},
        {Op::End, NoPayload{}},
    };
}

// Three checks: each decoded record equals its source; each record's offset equals the sum of the
// single-record encodings before it; and re-encoding the decoded records gives back the original
// bytes exactly.
TEST(Avm1Codec, EveryPayloadKindRoundTrips) {
    const std::vector<Action> actions = every_payload_kind();
    auto bytes = encode_actions(actions);
    ASSERT_TRUE(bytes.ok()) << bytes.error().describe();
    auto decoded = decode_actions(*bytes);
    ASSERT_TRUE(decoded.ok()) << decoded.error().describe();
    ASSERT_EQ(decoded->size(), actions.size());
    std::size_t offset = 0;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        EXPECT_EQ((*decoded)[i], actions[i]) << "record " << i << " " << op_name(actions[i].op);
        EXPECT_EQ((*decoded)[i].offset, offset) << "record " << i;
        std::vector<std::uint8_t> one;
        ASSERT_TRUE(encode_action(actions[i], one).ok());
        offset += one.size();
    }
    auto again = encode_actions(*decoded);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(*again, *bytes);
}

TEST(Avm1Codec, NanDoubleKeepsItsBits) {
    // The re-encoded bytes must match this input exactly, so the decoder has to keep the NaN's raw
    // bits rather than replace it with another NaN.
    const std::vector<std::uint8_t> bytes = hex_bytes("96 09 00 06 00 00 f8 7f 00 00 00 00");
    auto decoded = decode_actions(bytes);
    ASSERT_TRUE(decoded.ok());
    const auto& push = std::get<PushPayload>((*decoded)[0].payload);
    EXPECT_TRUE(std::isnan(std::get<PushDouble>(push.values[0]).value));
    auto again = encode_actions(*decoded);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(*again, bytes);
}

struct BadBytes {
    const char* name;
    const char* bytes;
    // The byte position where decoding must report the fault, which is not always the start of the
    // bad record.
    std::size_t offset;    // where the error is reported
    const char* mentions;  // part of the message
};

// Each string holds spaced hex digits for hex_bytes; every case must fail, pointing at the listed
// offset and naming the listed fault.
const BadBytes kBadBytes[] = {
    {"header cut short", "07 96 04", 1, "cut short"},
    {"payload past the end", "96 05 00 07 41 00", 0, "past the end"},
    {"unknown push type", "96 01 00 0a", 3, "push value type 10"},
    {"empty push", "96 00 00", 3, "no values"},
    {"string not terminated", "96 03 00 00 61 62", 4, "not terminated"},
    {"boolean out of range", "96 02 00 05 02", 3, "neither 0 nor 1"},
    {"integer cut by the length", "96 03 00 07 41 00 00", 4, "shorter"},
    {"bytes left over", "81 03 00 01 00 00", 5, "left over"},
    {"pool count beyond its strings", "88 04 00 02 00 61 00", 7, "not terminated"},
    {"call with a payload", "9e 01 00 00", 3, "left over"},
    {"scene bias flag without bias", "9f 01 00 02", 4, "shorter"},
    {"branch target past the end", "99 02 00 05 00 00", 0, "outside"},
    {"branch target before the start", "07 99 02 00 f0 ff", 1, "outside"},
    {"branch into a record", "99 02 00 01 00 96 02 00 04 01 00", 0, "middle of a record"},
    {"function body past the end", "9b 06 00 66 00 00 00 10 00 00", 0, "past the end"},
    {"function body ends inside a record", "9b 06 00 66 00 00 00 02 00 96 02 00 04 01", 11,
     "inside a record"},
    {"with body past the end", "94 02 00 09 00", 0, "past the end"},
};

TEST(Avm1Codec, MalformedBytesGiveClearErrors) {
    for (const BadBytes& c : kBadBytes) {
        auto decoded = decode_actions(hex_bytes(c.bytes));
        ASSERT_FALSE(decoded.ok()) << c.name;
        EXPECT_EQ(decoded.error().offset, c.offset) << c.name << ": " << decoded.error().describe();
        EXPECT_NE(decoded.error().message.find(c.mentions), std::string::npos)
            << c.name << ": " << decoded.error().describe();
    }
}

// Every prefix length from 0 (empty input) to one byte short of the whole is tried. A prefix that
// decodes must re-encode to exactly itself, so the cut fell on a record boundary. A prefix that
// fails must report its error within the bytes it was given.
TEST(Avm1Codec, EveryTruncationOfAValidProgramIsRefusedOrShorter) {
    // Cutting a valid stream anywhere must either fail cleanly or decode a prefix of records.
    auto full = encode_actions(every_payload_kind());
    ASSERT_TRUE(full.ok());
    for (std::size_t cut = 0; cut < full->size(); ++cut) {
        std::vector<std::uint8_t> part(full->begin(), full->begin() + cut);
        auto decoded = decode_actions(part);
        if (decoded.ok()) {
            auto again = encode_actions(*decoded);
            ASSERT_TRUE(again.ok());
            EXPECT_EQ(*again, part) << "cut at " << cut;
        } else {
            EXPECT_LE(decoded.error().offset, cut) << "cut at " << cut;
        }
    }
}

struct UnencodableCase {
    const char* name;
    Action action;
    const char* mentions;
};

// Each bad record follows a one-byte Stop, so the error must point past the Stop, at 1, and not at
// the start of the stream. A NUL cannot sit inside a NUL-terminated string. Index 256 needs the
// wide form. A 70000-byte string overflows the 16-bit payload length, and 70000 entries overflow
// the pool's 16-bit count.
TEST(Avm1Codec, UnencodableRecordsAreRefused) {
    const UnencodableCase cases[] = {
        {"NUL inside a string",
         {Op::Push, PushPayload{{PushString{std::string("a\0b", 3)}}}},
         "NUL"},
        {"narrow constant index above 255",
         {Op::Push, PushPayload{{PushConstant{256, false}}}},
         "two-byte"},
        {"payload kind of another code", {Op::Stop, BranchPayload{1}}, "does not belong"},
        {"push of nothing", {Op::Push, PushPayload{}}, "no values"},
        {"payload over 65535 bytes",
         {Op::Push, PushPayload{{PushString{std::string(70000, 'x')}}}},
         "exceeds 65535"},
        {"pool over 65535 strings",
         {Op::ConstantPool, ConstantPoolPayload{std::vector<std::string>(70000, "")}},
         "65535 entries"},
    };
    for (const auto& c : cases) {
        std::vector<Action> actions = {{Op::Stop, NoPayload{}}, c.action};
        auto bytes = encode_actions(actions);
        ASSERT_FALSE(bytes.ok()) << c.name;
        EXPECT_NE(bytes.error().message.find(c.mentions), std::string::npos)
            << c.name << ": " << bytes.error().describe();
        EXPECT_EQ(bytes.error().offset, 1u) << c.name;
    }
}

}  // namespace
}  // namespace swf::avm1
