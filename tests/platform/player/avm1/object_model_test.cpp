// The object model: property attributes, getters and setters, for-in over prototype chains,
// arrays whose length follows their elements, __resolve, names by movie version, and the
// collector that frees cycles.
#include <gtest/gtest.h>

#include "tests/platform/player/avm1/language_cases.h"

namespace avm1_test {
namespace {

// function F() {}  F.prototype.p = 1;  o = new F();  o.a = 1;  o.b = 2;
const std::string kObject =
    "fn:F:: { } 'F' get 'prototype' mget 'p' 1 mset 'o' 0 'F' new set "
    "'o' get 'a' 1 mset 'o' get 'b' 2 mset ";
// ASSetPropFlags(o, names, flags)
std::string set_flags(const std::string& names, int flags) {
    // Arguments go down last first: flags, names, then the object, followed by the count 3; the
    // result is popped.
    return " " + std::to_string(flags) + " '" + names + "' 'o' get 3 'ASSetPropFlags' call pop ";
}

// The flags are 1 DontEnum, 2 DontDelete and 4 ReadOnly, as the case names show.
TEST(Avm1ObjectModel, Attributes) {
    // Own names come newest first, then the prototype's; so setting o.p last puts it ahead of b
    // and a, and the prototype's p is not listed again. Null names flag every own property,
    // leaving only p.
    run_cases({
        {"for-in: own newest first, then the prototype's; built-ins hidden", 8,
         kObject + trace_names_of("o"), "b|a|p|"},
        {"a plain object lists nothing", 8, "'e' 0 'Object' new set" + trace_names_of("e"), ""},
        {"a shadowed prototype name is listed once", 8,
         kObject + "'o' get 'p' 5 mset" + trace_names_of("o"), "p|b|a|"},
        {"DontEnum hides from for-in", 8, kObject + set_flags("a", 1) + trace_names_of("o"),
         "b|p|"},
        {"ASSetPropFlags with a list of names", 8,
         kObject + set_flags("a,b", 1) + trace_names_of("o"), "p|"},
        {"ASSetPropFlags with null names every property", 8,
         kObject + "1 null 'o' get 3 'ASSetPropFlags' call pop" + trace_names_of("o"), "p|"},
        {"ReadOnly ignores assignments", 8,
         kObject + set_flags("a", 4) + "'o' get 'a' 9 mset 'o' get 'a' mget trace", "1|"},
        {"DontDelete keeps the property", 8,
         kObject + set_flags("a", 2) + "'o' get 'a' delete trace 'o' get 'a' mget trace",
         "false|1|"},
        {"delete removes a plain property", 8,
         kObject + "'o' get 'a' delete trace 'o' get 'a' mget trace", "true|undefined|"},
        {"isPropertyEnumerable", 8,
         kObject + set_flags("a", 1) +
             "'a' 1 'o' get 'isPropertyEnumerable' mcall trace "
             "'b' 1 'o' get 'isPropertyEnumerable' mcall trace",
         "false|true|"},
        {"hasOwnProperty sees own names only", 8,
         kObject + "'a' 1 'o' get 'hasOwnProperty' mcall trace "
                   "'p' 1 'o' get 'hasOwnProperty' mcall trace",
         "true|false|"},
        {"isPrototypeOf", 8,
         kObject + "'o' get 1 'F' get 'prototype' mget 'isPrototypeOf' mcall trace "
                   "'F' get 'prototype' mget 1 'o' get 'isPrototypeOf' mcall trace",
         "true|false|"},
        {"built-in methods are hidden", 8, "'Math' get 'x' 1 mset" + trace_names_of("Math"), "x|"},
    });
}

TEST(Avm1ObjectModel, GettersSettersAndResolve) {
    // getA traces got and returns 42 and setA traces its argument, so the trace lines show which
    // accessor ran.
    const std::string accessors =
        "fn:getA:: { 'got' trace 42 ret } fn:setA:v { 'set ' 'v' get + trace } ";
    // addProperty takes name, getter and setter, pushed in reverse before the count 3. A
    // prototype's setter handles the write without making an own x, hence false; a null setter
    // turns writes into no-ops; __resolve gets the missing name and is skipped for names that
    // exist.
    run_cases({
        {"addProperty: reads call the getter, writes the setter", 8,
         kObject + accessors +
             "'setA' get 'getA' get 'x' 3 'o' get 'addProperty' mcall trace "
             "'o' get 'x' mget trace 'o' get 'x' 7 mset",
         "true|got|42|set 7|"},
        {"addProperty on a prototype serves its instances", 8,
         kObject + accessors +
             "'setA' get 'getA' get 'x' 3 'F' get 'prototype' mget 'addProperty' mcall pop "
             "'o' get 'x' mget trace 'o' get 'x' 3 mset "
             "'x' 1 'o' get 'hasOwnProperty' mcall trace",
         "got|42|set 3|false|"},
        {"addProperty without a setter is read only", 8,
         kObject + accessors +
             "null 'getA' get 'x' 3 'o' get 'addProperty' mcall pop 'o' get 'x' 1 mset "
             "'o' get 'x' mget trace",
         "got|42|"},
        {"addProperty refuses a getter that is not a function", 8,
         kObject + "null 5 'x' 3 'o' get 'addProperty' mcall trace", "false|"},
        {"__resolve answers for missing names", 8,
         kObject + "'o' get '__resolve' fn::n { 'R:' 'n' get + ret } mset "
                   "'o' get 'zz' mget trace 'o' get 'a' mget trace",
         "R:zz|1|"},
    });
}

TEST(Avm1ObjectModel, WatchesPassAssignmentsThroughTheirCallback) {
    // The callback returns twice the new value: assigning 1 stores 2, assigning 5 stores 10, while
    // unwatched a keeps 9. unwatch is true once, then false; 3 is then stored as given, and a
    // number as callback makes watch false. In the second case the callback's return of 7, not its
    // own write of 107, is what stays.
    run_cases({
        {"the callback sees name, old, new and user data and gives the stored value", 8,
         kObject +
             "fn:w:p,q,r,s { 'p' get ':' + 'q' get + ':' + 'r' get + ':' + 's' get + trace "
             "'r' get 2 * ret } "
             "'u' 'w' get 'x' 3 'o' get 'watch' mcall trace "
             "'o' get 'x' 1 mset 'o' get 'x' mget trace "
             "'o' get 'x' 5 mset 'o' get 'x' mget trace 'o' get 'a' 9 mset 'o' get 'a' mget trace "
             "'x' 1 'o' get 'unwatch' mcall trace 'x' 1 'o' get 'unwatch' mcall trace "
             "'o' get 'x' 3 mset 'o' get 'x' mget trace "
             "2 'x' 2 'o' get 'watch' mcall trace",
         "true|x:undefined:1:u|2|x:2:5:u|10|9|true|false|3|false|"},
        {"the callback's own assignment to the name is not watched again", 8,
         kObject +
             "fn:w:p,q,r { 'cb' trace 'o' get 'x' 'r' get 100 + mset 'r' get ret } "
             "'w' get 'x' 2 'o' get 'watch' mcall pop 'o' get 'x' 7 mset 'o' get 'x' mget trace",
         "cb|7|"},
        {"names ignore case up to SWF 6", 6,
         kObject +
             "fn:w:p,q,r { 'cb' trace 'r' get ret } "
             "'w' get 'X' 2 'o' get 'watch' mcall pop 'o' get 'x' 4 mset 'o' get 'x' mget trace",
         "cb|4|"},
    });
}

TEST(Avm1ObjectModel, ArraysFollowTheirHighestIndex) {
    // arr pops the count 3 and then the elements, so 3 2 1 3 arr builds [1, 2, 3].
    const std::string array = "'a' 3 2 1 3 arr set ";
    // Index 5 makes the length 6; length 1 keeps the first element only; length 5 adds two holes
    // that join as two commas; for-in gives the indices highest first and skips length.
    run_cases({
        {"an element past the end grows the length", 8,
         array + "'a' get 5 'x' mset 'a' get 'length' mget trace", "6|"},
        {"a smaller length drops the elements beyond it", 8,
         array + "'a' get 'length' 1 mset 'a' get tostr trace 'a' get 2 mget trace",
         "1|undefined|"},
        {"a larger length leaves holes", 8, array + "'a' get 'length' 5 mset 'a' get tostr trace",
         "1,2,3,,|"},
        {"for-in lists the elements, not the length", 8, array + trace_names_of("a"), "2|1|0|"},
    });
}

TEST(Avm1ObjectModel, NamesByVersion) {
    // Sets Abc and reads abc, then sets o.Key and reads o.KEY; both read back only when names
    // ignore case.
    const std::string script =
        "'Abc' 1 set 'abc' get trace 'o' 0 'Object' new set 'o' get 'Key' 2 mset "
        "'o' get 'KEY' mget trace";
    run_cases({
        {"SWF 6 names ignore case", 6, script, "1|2|"},
        {"SWF 7 names keep case", 7, script, "undefined|undefined|"},
    });
}

TEST(Avm1ObjectModel, CyclesAreFreedAndMemoryStaysFlat) {
    // Every call makes a function whose prototype points back at it, plus an object cycle.
    const auto bytes = StackScript::assemble(
        "0 store$1 pop label:top "
        "'o' 0 'Object' new set 'o' get 'self' 'o' get mset "
        "'o' get 'f' fn::: { } mset "
        "$1 1 + store$1 pop $1 200 < if:top");
    FakeStage stage;
    player::avm1::Runtime runtime(stage);
    std::vector<std::size_t> counts;
    // Sixty frames each run the script, collect, then record the live script object count.
    for (int frame = 0; frame < 60; ++frame) {
        runtime.run_actions(stage.root(), bytes);
        runtime.collect_garbage();
        counts.push_back(runtime.script_objects());
    }
    EXPECT_TRUE(stage.logs.empty());
    // After the first frame, what survives is the last frame's object and what the built-ins
    // hold: the same number every time.
    EXPECT_EQ(counts[1], counts.back());
    // The steady count may exceed the first frame's by fewer than 10 objects.
    EXPECT_LT(counts.back(), counts[0] + 10);

    // The last object is still reachable and whole.
    runtime.run_actions(stage.root(),
                        StackScript::assemble("'o' get 'self' mget 'f' mget typeof trace"));
    EXPECT_EQ(stage.traces.back(), "function");
}

TEST(Avm1ObjectModel, CollectionKeepsWhatClipsAndListenersHold) {
    FakeStage stage;
    player::avm1::Runtime runtime(stage);
    // Once l is set to undefined only the Key listener list holds that object; kept is held by its
    // variable.
    runtime.run_actions(stage.root(),
                        StackScript::assemble("'l' 0 'Object' new set 'l' get 'onKeyDown' "
                                              "fn::: { 'down' trace } mset 'l' get 1 'Key' get "
                                              "'addListener' mcall pop 'l' undefined set "
                                              "'kept' 0 'Object' new set 'kept' get 'n' 7 mset"));
    // Collecting before the key press tests both roots: the listener must still trace down and
    // kept must still hold 7.
    runtime.collect_garbage();
    runtime.key_down();
    runtime.run_actions(stage.root(), StackScript::assemble("'kept' get 'n' mget trace"));
    EXPECT_EQ(stage.traces, (std::vector<std::string>{"down", "7"}));
}

}  // namespace
}  // namespace avm1_test
