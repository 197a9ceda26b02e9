// The built-in classes: methods of strings, numbers and booleans through their prototypes,
// Array, Math and the global functions, each case a small script and the lines it traces.
#include <gtest/gtest.h>

#include "tests/platform/player/avm1/language_cases.h"

namespace avm1_test {
namespace {

// Each case pushes a call's arguments last-first, then their count, the receiver and the method
// name before mcall; the expected text lists each traced line followed by "|". For example, "9 1
// 'A' 'charAt' mcall" is 'A'.charAt(9), which traces an empty line and so yields "||".
TEST(Avm1Builtins, StringMethods) {
    run_cases({
        {"charAt, charCodeAt", 8,
         "1 1 'hello' 'charAt' mcall trace 0 1 'A' 'charCodeAt' mcall trace "
         "9 1 'A' 'charCodeAt' mcall trace 9 1 'A' 'charAt' mcall trace",
         "e|65|NaN||"},
        {"indexOf and lastIndexOf", 8,
         "'l' 1 'hello' 'indexOf' mcall trace 'l' 1 'hello' 'lastIndexOf' mcall trace "
         "'z' 1 'hello' 'indexOf' mcall trace 3 'l' 2 'hello' 'indexOf' mcall trace "
         "2 'l' 2 'hello' 'lastIndexOf' mcall trace",
         "2|3|-1|3|2|"},
        {"slice, substr, substring", 8,
         "-1 1 2 'hello' 'slice' mcall trace -3 1 'hello' 'slice' mcall trace "
         "3 1 2 'hello' 'substr' mcall trace 2 -3 2 'hello' 'substr' mcall trace "
         "1 3 2 'hello' 'substring' mcall trace",
         "ell|llo|ell|ll|el|"},
        {"split and case", 8,
         "',' 1 'a,b,c' 'split' mcall 'length' mget trace "
         "'' 1 'abc' 'split' mcall tostr trace 2 ',' 2 'a,b,c' 'split' mcall tostr trace "
         "0 'Hello' 'toUpperCase' mcall trace 0 'Hello' 'toLowerCase' mcall trace",
         "3|a,b,c|a,b|HELLO|hello|"},
        {"concat and fromCharCode", 8,
         "1 'b' 2 'a' 'concat' mcall trace 105 72 2 'String' get 'fromCharCode' mcall trace",
         "ab1|Hi|"},
        {"characters, not bytes", 8,
         "'\xe9t\xe9' 'length' mget trace 1 1 '\xc3\xa9t\xc3\xa9' 'charAt' mcall trace "
         "'t' 1 '\xc3\xa9t\xc3\xa9' 'indexOf' mcall trace",
         "3|t|1|"},
        {"String objects", 8,
         "'s' 'abc' 1 'String' new set 's' get typeof trace 's' get 'd' + trace "
         "'s' get 'length' mget trace 5 1 'String' call typeof trace",
         "object|abcd|3|string|"},
    });
}

// A negative number keeps its sign in another radix, so -255 in base 2 traces as "-11111111".
// Number objects made with new report "object" from typeof, yet still add as numbers.
TEST(Avm1Builtins, NumbersAndBooleans) {
    run_cases({
        {"toString with a radix", 8,
         "16 1 255 'toString' mcall trace 2 1 -255 'toString' mcall trace "
         "0 1.5 'toString' mcall trace",
         "ff|-11111111|1.5|"},
        {"Number's constants", 8,
         "'Number' get 'MAX_VALUE' mget trace 'Number' get 'POSITIVE_INFINITY' mget trace "
         "'Number' get 'NaN' mget trace",
         "1.79769313486232e+308|Infinity|NaN|"},
        {"Number and Boolean objects", 8,
         "'n' 7 1 'Number' new set 'n' get typeof trace 'n' get 1 + trace "
         "0 'n' get 'valueOf' mcall typeof trace 0 true 'toString' mcall trace "
         "'b' false 1 'Boolean' new set 'b' get typeof trace",
         "object|8|number|true|object|"},
        {"conversion functions", 8,
         "'12' 1 'Number' call 1 + trace 0 1 'Boolean' call trace 3 1 'String' call 'x' + trace",
         "13|false|3x|"},
    });
}

// The array cases reuse one prefix, so each case begins with a fresh array of its own.
TEST(Avm1Builtins, ArrayMethods) {
    // Builds a = [1, 2, 3], because arr takes its elements last-first. In the first case push(4,
    // 5) returns the length 5, pop returns 5, shift returns 1 and unshift(0) returns 4, which
    // leaves 0,2,3,4.
    const std::string abc = "'a' 3 2 1 3 arr set ";
    // In the sort cases the number before 1 'n' get 'sort' is the options value; the constructor
    // case shows that 16 is Array.NUMERIC. A function that returns x - y gives the same order as
    // the numeric sort.
    run_cases({
        {"push, pop, shift, unshift", 8,
         abc +
             "5 4 2 'a' get 'push' mcall trace 0 'a' get 'pop' mcall trace "
             "0 'a' get 'shift' mcall trace 0 2 'a' get 'unshift' mcall trace 'a' get tostr trace",
         "5|5|1|4|0,2,3,4|"},
        {"reverse, concat, slice, join", 8,
         abc + "0 'a' get 'reverse' mcall tostr trace 2 4 1 2 arr 2 'a' get 'concat' mcall tostr "
               "trace 3 1 2 'a' get 'slice' mcall tostr trace '-' 1 'a' get 'join' mcall trace",
         "3,2,1|3,2,1,1,4,2|2,1|3-2-1|"},
        {"splice removes and inserts", 8,
         abc + "'y' 'x' 1 1 4 'a' get 'splice' mcall tostr trace 'a' get tostr trace",
         "2|1,x,y,3|"},
        {"sort by text, by number, descending, by function", 8,
         "'n' 9 1 10 3 arr set 0 'n' get 'sort' mcall tostr trace "
         "16 1 'n' get 'sort' mcall tostr trace 18 1 'n' get 'sort' mcall tostr trace "
         "fn::x,y { 'x' get 'y' get - ret } 1 'n' get 'sort' mcall tostr trace",
         "1,10,9|1,9,10|10,9,1|1,9,10|"},
        {"sort options: unique and indexed", 8,
         "'d' 1 2 1 3 arr set 4 1 'd' get 'sort' mcall trace 'd' get tostr trace "
         "'c' 'b' 'a' 'c' 3 arr set 8 1 'c' get 'sort' mcall tostr trace "
         "1 1 'c' get 'sort' mcall tostr trace",
         "0|1,2,1|1,2,0|a,b,c|"},
        {"sortOn a field", 8,
         "'list' 'n' 'b' 1 obj 'n' 'a' 1 obj 'n' 'c' 1 obj 3 arr set "
         "'n' 1 'list' get 'sortOn' mcall pop 'list' get 0 mget 'n' mget trace "
         "'list' get 2 mget 'n' mget trace",
         "a|c|"},
        {"the constructor", 8,
         "3 1 'Array' new 'length' mget trace 2 1 2 'Array' new tostr trace "
         "'Array' get 'NUMERIC' mget trace",
         "3|1,2|16|"},
    });
}

// Math.round(-2.5) traces as -2, so halves round toward positive infinity. Math.min with no
// arguments traces as Infinity.
TEST(Avm1Builtins, MathAndGlobals) {
    // In "0 0 'Infinity' get - ==" the subtraction makes 0 - Infinity, and 0 == -Infinity traces
    // false. unescape decodes %41 and %42 but leaves the incomplete "%2" as it stands.
    // parseInt('101', 2) gives 5.
    run_cases({
        {"Math", 8,
         "3 5 1 3 'Math' get 'max' mcall trace -2.5 1 'Math' get 'round' mcall trace "
         "-1.5 1 'Math' get 'floor' mcall trace 'Math' get 'SQRT1_2' mget trace "
         "0 'Math' get 'min' mcall trace 1 1 'Math' get 'acos' mcall trace",
         "5|-2|-2|0.707106781186548|Infinity|0|"},
        {"NaN and Infinity", 6,
         "'NaN' get 1 'isFinite' call trace 'NaN' get 1 'isNaN' call trace "
         "0 0 'Infinity' get - == trace 'Infinity' get trace",
         "false|true|false|Infinity|"},
        {"escape and unescape", 8,
         "'a b&c' 1 'escape' call trace '%41%42c%2' 1 'unescape' call trace", "a%20b%26c|ABc%2|"},
        {"parseInt and parseFloat", 8,
         "'0x1F' 1 'parseInt' call trace '12abc' 1 'parseInt' call trace "
         "2 '101' 2 'parseInt' call trace '3.5e1x' 1 'parseFloat' call trace",
         "31|12|5|35|"},
    });
}

}  // namespace
}  // namespace avm1_test

namespace avm1_test {
namespace {

// Exercises mouse listeners directly through Runtime, and not through run_cases, because events
// have to come between the scripts.
TEST(Avm1Builtins, MouseListenersHearTheEventsUntilRemoved) {
    FakeStage stage;
    player::avm1::Runtime runtime(stage);
    // Makes object l with an onMouseDown that traces "down", then traces what Mouse.addListener(l)
    // returns, which is the first "true".
    runtime.run_actions(stage.root(),
                        StackScript::assemble("'l' 0 'Object' new set 'l' get 'onMouseDown' "
                                              "fn::: { 'down' trace } mset 'l' get 1 'Mouse' get "
                                              "'addListener' mcall trace"));
    runtime.mouse_event("onMouseDown");
    // Adds nothing to the traces, since l defines no onMouseUp.
    runtime.mouse_event("onMouseUp");  // the listener has no such handler
    // Traces what removeListener returns, which is the second "true" in the expected list.
    runtime.run_actions(
        stage.root(), StackScript::assemble("'l' get 1 'Mouse' get 'removeListener' mcall trace"));
    // Nothing follows "true" in the traces, so a removed listener no longer hears this event.
    runtime.mouse_event("onMouseDown");
    EXPECT_EQ(stage.traces, (std::vector<std::string>{"true", "down", "true"}));
    // An empty log shows that neither script nor any event handler reported an error.
    EXPECT_TRUE(stage.logs.empty());
}

}  // namespace
}  // namespace avm1_test
