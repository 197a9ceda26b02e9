// Assembler output checked byte for byte against the published record layouts.
#include <gtest/gtest.h>

#include <functional>

#include "platform/swf/avm1/assembler.h"
#include "tests/platform/swf/avm1/hex.h"

namespace swf::avm1 {
namespace {

using avm1_test::hex_bytes;
using avm1_test::to_hex;

struct LayoutCase {
    const char* name;
    bool constant_pool;
    std::function<void(Assembler&)> build;
    const char* expected;  // whole output, End included
};

const LayoutCase kLayoutCases[] = {
    // code 96, length 4, type 0, "ab", NUL
    {"push literal string", false, [](Assembler& a) { a.push("ab"); }, "96 04 00  00 61 62 00  00"},
    // type 7, little-endian 32-bit
    {"push integer", false, [](Assembler& a) { a.push(65); }, "96 05 00  07 41 00 00 00  00"},
    {"push negative integer", false, [](Assembler& a) { a.push(-2); },
     "96 05 00  07 fe ff ff ff  00"},
    // type 6: 1.5 is 3FF8000000000000; high word first, each word little-endian
    {"push double", false, [](Assembler& a) { a.push(1.5); },
     "96 09 00  06 00 00 f8 3f 00 00 00 00  00"},
    {"push double with a low word", false, [](Assembler& a) { a.push(0.1); },
     "96 09 00  06 99 99 b9 3f 9a 99 99 99  00"},
    // types 5, 2, 3, 4 in one record
    {"push bool null undefined register", false,
     [](Assembler& a) {
         a.push({true, Null{}, Undefined{}, Reg{3}});
     },
     "96 06 00  05 01  02  03  04 03  00"},
    // the pool record comes first: count 1, "myan"; the push is type 8, index 0
    {"push pooled string", true, [](Assembler& a) { a.push("myan"); },
     "88 07 00  01 00  6d 79 61 6e 00  96 02 00  08 00  00"},
    {"pool shared by repeated strings", true,
     [](Assembler& a) {
         a.push({"k", "q", "k"});
     },
     "88 06 00  02 00  6b 00  71 00  96 06 00  08 00  08 01  08 00  00"},
    {"goto frame", false, [](Assembler& a) { a.goto_frame(2); }, "81 02 00  02 00  00"},
    // flags byte: bit 0 play, bit 1 scene bias present
    {"goto frame 2 and stop", false, [](Assembler& a) { a.goto_frame2(false); },
     "9f 01 00  00  00"},
    {"goto frame 2 and play", false, [](Assembler& a) { a.goto_frame2(true); }, "9f 01 00  01  00"},
    {"goto frame 2 with scene bias", false, [](Assembler& a) { a.goto_frame2(true, 5); },
     "9f 03 00  03 05 00  00"},
    // flags: bits 0-1 method, bit 6 load target, bit 7 load variables
    {"get url 2 plain", false, [](Assembler& a) { a.get_url2(); }, "9a 01 00  00  00"},
    {"get url 2 post into clip", false,
     [](Assembler& a) { a.get_url2(SendVarsMethod::Post, true, false); }, "9a 01 00  42  00"},
    {"get url 2 get variables", false,
     [](Assembler& a) { a.get_url2(SendVarsMethod::Get, false, true); }, "9a 01 00  81  00"},
    {"get url", false, [](Assembler& a) { a.get_url("u", "_blank"); },
     "83 09 00  75 00  5f 62 6c 61 6e 6b 00  00"},
    {"store register", false, [](Assembler& a) { a.store_register(1); }, "87 01 00  01  00"},
    {"set target", false, [](Assembler& a) { a.set_target("qing"); },
     "8b 05 00  71 69 6e 67 00  00"},
    {"goto label", false, [](Assembler& a) { a.goto_label("go"); }, "8c 03 00  67 6f 00  00"},
    {"single-byte actions", false,
     [](Assembler& a) {
         a.stop().play().trace().add2().to_integer().string_add().call_method().new_object();
     },
     "07 06 26 47 18 21 52 40  00"},
    // offsets count from the end of the branch record
    {"jump forward", false,
     [](Assembler& a) {
         Label l = a.new_label();
         a.jump(l).stop().bind(l);
     },
     "99 02 00  01 00  07  00"},
    {"if backward", false,
     [](Assembler& a) {
         Label l = a.new_label();
         a.bind(l).stop().branch_if_true(l);
     },
     "07  9d 02 00  fa ff  00"},
    {"jump to itself", false,
     [](Assembler& a) {
         Label l = a.new_label();
         a.bind(l).jump(l);
     },
     "99 02 00  fb ff  00"},
    // name, param count, params, code size; the body follows the record
    {"define function", false,
     [](Assembler& a) { a.define_function("f", {"x"}, [](Assembler& b) { b.stop().play(); }); },
     "9b 08 00  66 00  01 00  78 00  02 00  07 06  00"},
    // name, param count, register count, flags, (register, name) per param, code size
    {"define function 2", false,
     [](Assembler& a) {
         a.define_function2("", {{1, "k"}}, {2, kPreloadThis | kPreloadRoot},
                            [](Assembler& b) { b.push(Reg{1}).return_value(); });
     },
     "8e 0b 00  00  01 00  02  41 00  01 6b 00  06 00  96 02 00 04 01  3e  00"},
    {"define function 2 with global flag", false,
     [](Assembler& a) {
         a.define_function2("g", {}, {1, kPreloadGlobal | kSuppressArguments}, [](Assembler&) {});
     },
     "8e 09 00  67 00  00 00  01  08 01  00 00  00"},
    {"with block", false,
     [](Assembler& a) {
         BodyHandle w = a.begin_with();
         a.stop();
         a.end_with(w);
     },
     "94 02 00  01 00  07  00"},
};

TEST(Avm1Layout, AssemblerOutputMatchesPublishedLayout) {
    for (const LayoutCase& c : kLayoutCases) {
        Assembler a(Assembler::Options{c.constant_pool});
        c.build(a);
        auto bytes = a.finish();
        ASSERT_TRUE(bytes.ok()) << c.name << ": " << bytes.error().describe();
        EXPECT_EQ(to_hex(*bytes), to_hex(hex_bytes(c.expected))) << c.name;
    }
}

}  // namespace
}  // namespace swf::avm1
