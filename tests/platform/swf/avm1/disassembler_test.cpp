// The listing of a small program, checked line by line, and listings of bytes that do not
// decode.
#include <gtest/gtest.h>

#include "platform/swf/avm1/assembler.h"
#include "platform/swf/avm1/disassembler.h"
#include "tests/platform/swf/avm1/hex.h"

namespace swf::avm1 {
namespace {

TEST(Avm1Disassembler, ListsASmallProgram) {
    Assembler a;
    // Every string pushed in this program goes into the ConstantPool record that is listed first
    // at 0000, in order of first use. The parameter name "k" and the empty function name are not
    // pooled.
    a.push({"myan", 0, "Object"}).new_object().set_variable();
    a.push("myan").get_variable().push("onKeyDown");
    a.define_function2("", {{1, "k"}}, {2, kPreloadThis}, [](Assembler& b) {
        Label idle = b.new_label();
        // The If at 0065 is 5 bytes long, so its offset counts from 006A. idle is bound after the
        // body's last action, at 007C, which gives an offset of 18.
        b.push({Reg{1}, 65}).less2().branch_if_true(idle);
        b.push({3, "a"}).get_variable().push("gotoAndStop").call_method().pop();
        b.bind(idle);
    });
    a.set_member();
    // This Push is 16 bytes (007D to 008D): 3 of header, 9 for the double, 2 for true, and 1 each
    // for null and undefined.
    a.push({1.5, true, Null{}, Undefined{}}).push("say \"hi\"\n").trace();
    a.get_url2().goto_frame2(true).stop();
    auto bytes = a.finish();
    ASSERT_TRUE(bytes.ok()) << bytes.error().describe();
    // The pool takes 0x33 = 51 bytes: 3 of header, 2 of count and 46 of NUL-terminated strings.
    // Strings are shown with backslash escapes, and the End byte that finish appends closes the
    // listing.
    const std::string expected =
        "0000  ConstantPool \"myan\" \"Object\" \"onKeyDown\" \"a\" \"gotoAndStop\" "
        "\"say \\\"hi\\\"\\n\"\n"
        "0033  Push \"myan\", 0, \"Object\"\n"
        "003F  NewObject\n"
        "0040  SetVariable\n"
        "0041  Push \"myan\"\n"
        "0046  GetVariable\n"
        "0047  Push \"onKeyDown\"\n"
        "004C  DefineFunction2 \"\" (r1:k) registers 2 preload_this {\n"
        "005A      Push r1, 65\n"
        "0064      Less2\n"
        "0065      If L0\n"
        "006A      Push 3, \"a\"\n"
        "0074      GetVariable\n"
        "0075      Push \"gotoAndStop\"\n"
        "007A      CallMethod\n"
        "007B      Pop\n"
        "      }\n"
        "L0:\n"
        "007C  SetMember\n"
        "007D  Push 1.5, true, null, undefined\n"
        "008D  Push \"say \\\"hi\\\"\\n\"\n"
        "0092  Trace\n"
        "0093  GetURL2 send none\n"
        "0097  GotoFrame2 and play\n"
        "009B  Stop\n"
        "009C  End\n";
    EXPECT_EQ(disassemble(std::span<const std::uint8_t>(*bytes)), expected);
}

TEST(Avm1Disassembler, ShowsUnknownCodesAndFloats) {
    // Codes from 0x80 up carry a 16-bit length, so the payload of 0xFE is listed as bytes, while
    // 0x7E stands alone as a single byte. Push type 1 is listed with an f suffix.
    const auto bytes = avm1_test::hex_bytes("96 05 00 01 00 00 20 40  fe 02 00 aa bb  7e  00");
    EXPECT_EQ(disassemble(std::span<const std::uint8_t>(bytes)),
              "0000  Push 2.5f\n"
              "0008  Unknown(0xFE) [AA BB]\n"
              "000D  Unknown(0x7E)\n"
              "000E  End\n");
}

TEST(Avm1Disassembler, BadBytesGiveTheDecoderError) {
    // Stop decodes, then the Push at byte 1 claims 5 bytes with only 1 left. The listing must
    // begin with the error text, so no partial listing comes before it.
    const auto bytes = avm1_test::hex_bytes("07 96 05 00 07");
    const std::string listing = disassemble(std::span<const std::uint8_t>(bytes));
    EXPECT_EQ(listing.rfind("error: Push: payload of 5 bytes runs past the end", 0), 0u) << listing;
    EXPECT_NE(listing.find("at byte 1"), std::string::npos) << listing;
}

}  // namespace
}  // namespace swf::avm1
