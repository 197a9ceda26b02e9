// Results that depend on the movie's version, the order operands are converted in, super,
// tellTarget and the shifts that keep signed results.
#include <gtest/gtest.h>

#include "tests/platform/player/avm1/language_cases.h"

namespace avm1_test {
namespace {

// Each case gives a name, a movie version, a script and the expected traces, each trace followed
// by "|". So "|1|1|" is an empty trace followed by 1 twice.
TEST(Avm1VersionRules, ConversionsByVersion) {
    // "undefined 1 +" is Add2 on undefined and 1: SWF 6 counts undefined as 0 and traces 1, while
    // SWF 7 traces NaN.
    const std::string undefined_and_null = "undefined trace undefined 1 + trace null 1 + trace";
    run_cases({
        {"SWF 6: undefined reads empty, null and undefined count 0", 6, undefined_and_null,
         "|1|1|"},
        {"SWF 7: undefined reads undefined, null and undefined are NaN", 7, undefined_and_null,
         "undefined|NaN|NaN|"},
        {"SWF 4: comparisons and logic give 1 and 0", 4,
         "1 2 Less trace 1 2 Equals trace 1 0 And trace 0 Not trace 'a' 'a' StringEquals trace",
         "1|0|0|1|1|"},
        {"SWF 5: the same give booleans", 5, "1 2 Less trace 1 2 Equals trace 0 Not trace",
         "true|false|true|"},
        {"SWF 4: division by zero", 4, "1 0 Divide trace", "#ERROR#|"},
        {"SWF 5: division by zero", 5, "1 0 Divide trace", "Infinity|"},
        {"SWF 4: text reads its leading number", 4, "'12abc' 1 Add trace 'abc' 1 Add trace",
         "13|1|"},
        {"SWF 5: text that is no number is NaN", 5, "'12abc' 1 Add trace", "NaN|"},
    });
}

TEST(Avm1VersionRules, HexadecimalAndOctalTextsByVersion) {
    // ' 010 ' checks that surrounding spaces are skipped: it reads 10 in SWF 5 and octal 8 from
    // SWF 6 on. '019' contains a 9, so it stays decimal 19 in every version. '0x' and '0x1G' are
    // NaN everywhere.
    const std::string texts =
        "'0x1F' tonum trace '-0x10' tonum trace '017' tonum trace '-017' tonum trace "
        "'019' tonum trace '0.5' tonum trace ' 010 ' tonum trace '0x' tonum trace "
        "'0x1G' tonum trace";
    // parseFloat reads '0x1F' as 0, stopping at the x, and '017' as 17 with no octal.
    run_cases({
        {"SWF 5: decimals only", 5, texts, "NaN|NaN|17|-17|19|0.5|10|NaN|NaN|"},
        {"SWF 6: hexadecimal, and octal when every digit is one", 6, texts,
         "31|-16|15|-15|19|0.5|8|NaN|NaN|"},
        {"SWF 8: the same", 8, texts, "31|-16|15|-15|19|0.5|8|NaN|NaN|"},
        {"SWF 6: a text as a condition is its number", 6, "'0x0' ! trace '010' ! trace",
         "true|false|"},
        {"SWF 5: parseInt keeps its own prefixes", 5,
         "'0x1F' 1 'parseInt' call trace '017' 1 'parseInt' call trace", "31|15|"},
        {"parseFloat reads decimals only", 8,
         "'0x1F' 1 'parseFloat' call trace '017' 1 'parseFloat' call trace", "0|17|"},
    });
}

TEST(Avm1VersionRules, LeftOperandConvertsFirst) {
    // Makes a and b with new Object() and zero arguments, then stores an anonymous valueOf that
    // traces the object's letter before returning its number.
    const std::string objects =
        "'a' 0 'Object' new set 'a' get 'valueOf' fn::: { 'A' trace 1 ret } mset "
        "'b' 0 'Object' new set 'b' get 'valueOf' fn::: { 'B' trace 2 ret } mset ";
    // The trace order shows which operand converts first: "A|B" for every op, Greater included,
    // means the left one.
    run_cases({
        {"Add2", 8, objects + "'a' get 'b' get + trace", "A|B|3|"},
        {"Subtract", 8, objects + "'a' get 'b' get - trace", "A|B|-1|"},
        {"Less2", 8, objects + "'a' get 'b' get < trace", "A|B|true|"},
        {"Greater", 8, objects + "'a' get 'b' get > trace", "A|B|false|"},
        {"BitOr", 8, objects + "'a' get 'b' get BitOr trace", "A|B|3|"},
    });
}

// 4294967295 shifted by 0 traces -1, and -3 shifted by 32 traces -3, matching a shift count taken
// modulo 32. -3 shifted right once traces 2147483646.
TEST(Avm1VersionRules, UnsignedShift) {
    run_cases({
        {"a shift by 0 keeps the signed value", 8,
         "4294967295 0 BitURShift trace -3 0 BitURShift trace -3 32 BitURShift trace", "-1|-3|-3|"},
        {"other shifts are unsigned", 8, "-3 1 BitURShift trace -1 28 BitURShift trace",
         "2147483646|15|"},
    });
}

// Each constructor calls super() as a method call with an undefined name and pops the result. Each
// m calls super.m() before tracing its own name, so traces run from the base class up.
TEST(Avm1VersionRules, SuperReachesTheParentClass) {
    // A <- B <- C, each constructor calling super() and each m calling super.m().
    const std::string classes =
        "fn:A:: { 'A()' trace } "
        "'A' get 'prototype' mget 'm' fn::: { 'A.m' trace } mset "
        "fn:B:: { 0 'super' get undefined mcall pop 'B()' trace } 'B' get 'A' get extends "
        "'B' get 'prototype' mget 'm' fn::: { 0 'super' get 'm' mcall pop 'B.m' trace } mset "
        "fn:C:: { 0 'super' get undefined mcall pop 'C()' trace } 'C' get 'B' get extends "
        "'C' get 'prototype' mget 'm' fn::: { 0 'super' get 'm' mcall pop 'C.m' trace } mset ";
    run_cases({
        {"two levels", 8, classes + "'b' 0 'B' new set 0 'b' get 'm' mcall pop",
         "A()|B()|A.m|B.m|"},
        {"three levels", 8, classes + "'c' 0 'C' new set 0 'c' get 'm' mcall pop",
         "A()|B()|C()|A.m|B.m|C.m|"},
        {"instances belong to every class", 8,
         classes + "'c' 0 'C' new set 'c' get 'A' get instanceof trace", "A()|B()|C()|true|"},
        {"and to the interfaces a class implements", 8,
         classes + "fn:I:: { } fn:J:: { } 'I' get 1 'B' get ImplementsOp 'c' 0 'C' new set "
                   "'c' get 'I' get instanceof trace 'c' get 'J' get instanceof trace "
                   "'I' get 'c' get CastOp typeof trace 'J' get 'c' get CastOp trace",
         "A()|B()|C()|true|false|object|null|"},
    });
}

// After target:'' writes go back to the root, so x reads "root". The y stored on mc reads 5 only
// while mc is the target.
TEST(Avm1VersionRules, TellTargetReadsTheTargetsVariables) {
    run_cases({
        {"writes land on the target", 8,
         "'x' 'root' set target:'mc' 'x' 'in mc' set target:'' 'x' get trace "
         "'mc' get 'x' mget trace",
         "root|in mc|"},
        {"reads come from the target", 8,
         "'mc' get 'y' 5 mset target:'mc' 'y' get trace target:'' 'y' get trace", "5|undefined|"},
    });
}

}  // namespace
}  // namespace avm1_test
