// Operators and conversions of SWF 7 and later: one row per case, run as a tiny script whose
// result is traced.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <optional>

#include "platform/player/avm1/value.h"
#include "tests/platform/player/avm1/world.h"

namespace avm1_test {
namespace {

using player::avm1::NumberForms;
using swf::avm1::Null;
using swf::avm1::Op;
using swf::avm1::Undefined;

// Checks how the AVM1 runtime converts and combines values under the rules of SWF 7 and later, and
// how numbers and text convert directly in both directions. Each operator row holds operands, one
// opcode and the expected traced text. Each row is assembled as a push followed by the opcode, run
// in one shared World and compared, and a failure reports the row's index. A second test treats
// clips, objects and functions as values. The number/text check is a free function so it can run
// twice: once as the process starts and once after ProcessLocale switches the whole process to a
// comma-decimal locale.
struct OperatorCase {
    std::vector<Operand> operands;
    Op op;
    const char* expected;
};

TEST(Avm1Conversions, OperatorsFollowTheNewerRules) {
    const double nan = std::nan("");
    // Worked rows: 10 < "9" compares as numbers (10 < 9, false), while "10" < "9" compares text
    // ('1' before '9', true). -1 >>> 28 keeps the top four bits of 0xFFFFFFFF, giving 15.
    // 4294967297 is 2^32 + 1, which wraps to 1 as a 32-bit integer, and 1 & 3 = 1. " 12 " parses
    // but "12px" is NaN, because the whole text, less surrounding spaces, must be a number.
    const OperatorCase cases[] = {
        // concatenation and addition
        {{Undefined{}, ""}, Op::Add2, "undefined"},
        {{49, "%"}, Op::Add2, "49%"},
        {{"1", 2}, Op::Add2, "12"},
        {{1, 2}, Op::Add2, "3"},
        {{true, 1}, Op::Add2, "2"},
        {{Null{}, 1}, Op::Add2, "NaN"},  // from SWF 7 null counts as NaN, as undefined does
        {{0.1, 0.2}, Op::Add2, "0.3"},
        {{"ab", "cd"}, Op::StringAdd, "abcd"},
        {{Undefined{}, "x"}, Op::StringAdd, "undefinedx"},
        // numbers to text
        {{1, 3}, Op::Divide, "0.333333333333333"},
        {{1, 0}, Op::Divide, "Infinity"},
        {{-1, 0}, Op::Divide, "-Infinity"},
        {{0, 0}, Op::Divide, "NaN"},
        {{1e21}, Op::ToString, "1e+21"},
        {{1e-7}, Op::ToString, "1e-7"},
        {{123456789012.0}, Op::ToString, "123456789012"},
        {{-0.5}, Op::ToString, "-0.5"},
        // int(): truncation towards zero, NaN and infinities to 0
        {{99.9}, Op::ToInteger, "99"},
        {{-99.9}, Op::ToInteger, "-99"},
        {{nan}, Op::ToInteger, "0"},
        {{INFINITY}, Op::ToInteger, "0"},
        {{"49.99"}, Op::ToInteger, "49"},
        // text to numbers
        {{Undefined{}}, Op::ToNumber, "NaN"},
        {{Null{}}, Op::ToNumber, "NaN"},
        {{" 12 "}, Op::ToNumber, "12"},
        {{"0x1F"}, Op::ToNumber, "31"},
        {{"12px"}, Op::ToNumber, "NaN"},
        {{"-1.5e2"}, Op::ToNumber, "-150"},
        {{true}, Op::ToNumber, "1"},
        // comparisons
        {{"10", "9"}, Op::Less2, "true"},
        {{10, "9"}, Op::Less2, "false"},
        {{"abc", 1}, Op::Less2, "undefined"},
        {{2, 1}, Op::Greater, "true"},
        {{Null{}, Undefined{}}, Op::Equals2, "true"},
        {{"1", 1}, Op::Equals2, "true"},
        {{true, 1}, Op::Equals2, "true"},
        {{Null{}, 0}, Op::Equals2, "false"},
        {{nan, nan}, Op::Equals2, "false"},
        {{"1", 1}, Op::StrictEquals, "false"},
        {{1, 1.0}, Op::StrictEquals, "true"},
        // logic: a non-empty string is true whatever it says
        {{""}, Op::Not, "true"},
        {{"0"}, Op::Not, "false"},
        {{nan}, Op::Not, "true"},
        {{Undefined{}}, Op::Not, "true"},
        // types
        {{Null{}}, Op::TypeOf, "null"},
        {{Undefined{}}, Op::TypeOf, "undefined"},
        {{1}, Op::TypeOf, "number"},
        {{"s"}, Op::TypeOf, "string"},
        {{false}, Op::TypeOf, "boolean"},
        // integer operators
        {{7, 2}, Op::Modulo, "1"},
        {{5, 1}, Op::BitLShift, "10"},
        {{-1, 28}, Op::BitURShift, "15"},
        {{-16, 2}, Op::BitRShift, "-4"},
        {{4294967297.0, 3}, Op::BitAnd, "1"},
        // multibyte strings count characters, not bytes
        {{"\xE5\x8A\xA0\xE8\xBD\xBD"}, Op::MBStringLength, "2"},
        {{"\xE5\x8A\xA0"}, Op::MBCharToAscii, "21152"},
        {{65}, Op::AsciiToChar, "A"},
    };
    // One World serves every row, so anything a row leaves behind is visible to the rows after it.
    World world;
    for (const OperatorCase& c : cases) {
        std::string label;
        const std::string result = world.traced([&](Assembler& a) {
            a.push(c.operands);
            a.op(c.op);
        });
        // The pointer difference gives the row's index in the array, which identifies the failing
        // case.
        EXPECT_EQ(result, c.expected) << swf::avm1::op_name(c.op) << " case " << (&c - cases);
    }
    EXPECT_TRUE(world.stage.logs.empty()) << world.stage.logs.front();
}

TEST(Avm1Conversions, ObjectsClipsAndFunctionsAsValues) {
    World world;
    // The clip qing and its children a and b come from World, as the expected paths show.
    EXPECT_EQ(world.traced([](Assembler& a) { a.push("qing").get_variable().type_of(); }),
              "movieclip");
    EXPECT_EQ(world.traced([](Assembler& a) { get_path(a, "qing.a"); }), "_level0.qing.a");
    EXPECT_EQ(world.traced([](Assembler& a) {
        get_path(a, "qing.b");
        a.push("!").add2();
    }),
              "_level0.qing.b!");
    EXPECT_EQ(world.traced([](Assembler& a) {
        // The 0 is the argument count, pushed before the constructor's name, so this runs new
        // Object() with no arguments.
        a.push({0, "Object"}).new_object();
    }),
              "[object Object]");
    EXPECT_EQ(world.traced([](Assembler& a) {
        a.push({0, "Object"}).new_object().type_of();
    }),
              "object");
    EXPECT_EQ(world.traced([](Assembler& a) {
        a.define_function("", {}, [](Assembler&) {});
        a.type_of();
    }),
              "function");
    // An object's own toString decides how it reads as text.
    EXPECT_EQ(world.traced([](Assembler& a) {
        // Register 1 keeps the object, because set_member consumes the copy that is on the stack.
        // The stack then holds the object, "toString" and, after the next line, the function.
        a.push({0, "Object"}).new_object().store_register(1).push("toString");
        a.define_function("", {}, [](Assembler& b) { b.push("custom").return_value(); });
        a.set_member();
        // Add2 turns the object into text by calling the toString stored above, so the custom
        // return value appears in the result.
        a.push({"is ", swf::avm1::Reg{1}}).add2();
    }),
              "is custom");
    // Objects compare by identity, a clip equals itself reached two ways.
    EXPECT_EQ(world.traced([](Assembler& a) {
        get_path(a, "qing.a");
        // "/qing/a" is slash-path syntax for the same clip as qing.a. Equals2 on clips compares
        // identity, so reaching the clip two ways still gives true.
        a.push("/qing/a").get_variable().equals2();
    }),
              "true");
}

struct NumberText {
    double number;
    const char* text;
};

// The text forms round to 15 significant digits. This is why 1/3 shows fifteen 3s, the largest
// double shows 1.79769313486232e+308, and 1e15 (16 digits) switches to exponent form while
// 999999999999999 does not.
void expect_number_text_both_ways() {
    const NumberText cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {100, "100"},
        {1.5, "1.5"},
        {1e15, "1e+15"},
        {999999999999999, "999999999999999"},
        {0.0001, "0.0001"},
        {1e-5, "0.00001"},
        {1.0 / 3, "0.333333333333333"},
        {2.5e-10, "2.5e-10"},
        {-1234.5678, "-1234.5678"},
        {1.7976931348623157e308, "1.79769313486232e+308"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(player::avm1::number_to_string(c.number), c.text) << c.number;
    }
    // "1e400" overflows to infinity, "1e-400" underflows to 0, and 4.9e-324 is the smallest
    // subnormal double, so it must survive parsing unchanged.
    const std::pair<const char*, double> parsed[] = {
        {"42", 42},          {"  -3.25\n", -3.25},  {"0xff", 255},   {".5", 0.5},
        {"5.", 5},           {"1e3", 1000},         {"+0.25", 0.25}, {"2.5E-3", 0.0025},
        {"1e400", HUGE_VAL}, {"-1e400", -HUGE_VAL}, {"1e-400", 0},   {"4.9e-324", 4.9e-324},
    };
    for (const auto& [text, number] : parsed) {
        EXPECT_EQ(player::avm1::string_to_number(text, NumberForms::DecimalHexOctal), number)
            << text;
    }
    // Each of these must give NaN: empty or blank text, a bare exponent or sign, "0x" with no
    // digits, words for infinity or NaN, a space between digits, and a doubled sign.
    for (const char* text : {"", " ", "1e", "inf", "nan", "Infinity", "1 2", "0x", "+", "--1"}) {
        EXPECT_TRUE(std::isnan(player::avm1::string_to_number(text, NumberForms::DecimalHexOctal)))
            << '"' << text << '"';
    }
}

TEST(Avm1Conversions, NumberTextBothWays) {
    expect_number_text_both_ways();
}

// Switches the whole process to a locale for one test, as the host's Qt application does with
// the user's, and back to "C" after.
class ProcessLocale {
  public:
    // setlocale returns null when the locale is not installed, and set_ records that so the test
    // can fail with a clear message.
    explicit ProcessLocale(const char* name) : set_(std::setlocale(LC_ALL, name) != nullptr) {}
    // The destructor always returns to "C", not to whatever locale was active before.
    ~ProcessLocale() { std::setlocale(LC_ALL, "C"); }
    bool set() const { return set_; }

  private:
    bool set_;
};

TEST(Avm1Conversions, NumbersAndTextsIgnoreACommaDecimalLocale) {
    // LC_ALL in this locale changes how printf and strtod write and read the decimal point for the
    // whole process. The checks below must give the same text as in "C".
    ProcessLocale german("de_DE.UTF-8");
    ASSERT_TRUE(german.set()) << "the locale de_DE.UTF-8 is missing (test.sh generates it)";
    // The locale really writes a comma, so the cases below would show it if it leaked through.
    char probe[16];
    // %g goes through the C library's locale, so a "0,5" here shows the switch really took effect.
    std::snprintf(probe, sizeof probe, "%g", 0.5);
    ASSERT_STREQ(probe, "0,5");

    expect_number_text_both_ways();
    World world;
    EXPECT_EQ(world.traced([](Assembler& a) { a.push({0.5, ""}).add2(); }), "0.5");
    EXPECT_EQ(world.traced([](Assembler& a) { a.push({"0.25"}).to_number().push(2).multiply(); }),
              "0.5");
    // With the locale's comma, "0,25" would read as 0.25. NaN shows that parsing accepts only a
    // dot.
    EXPECT_EQ(world.traced([](Assembler& a) { a.push({"0,25"}).to_number(); }), "NaN");
}

}  // namespace
}  // namespace avm1_test
