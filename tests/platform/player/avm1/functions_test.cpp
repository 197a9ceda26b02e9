// Function definitions and calls: parameters, locals, the scope chain, closures, registers and
// preloaded values of DefineFunction2, `this` in methods and handlers.
#include <gtest/gtest.h>

#include "tests/platform/player/avm1/world.h"

namespace avm1_test {
namespace {

using swf::avm1::kPreloadArguments;
using swf::avm1::kPreloadGlobal;
using swf::avm1::kPreloadParent;
using swf::avm1::kPreloadRoot;
using swf::avm1::kPreloadThis;
using swf::avm1::kSuppressArguments;
using swf::avm1::kSuppressThis;
using swf::avm1::Reg;

// Checks how AVM1 functions behave when defined and called through the test Assembler. The
// behaviors covered are parameters, locals, the arguments object, closures, register-based
// recursion and the preloaded registers of DefineFunction2. The tests also cover constructors with
// prototypes, object literals, calls to missing functions, and try/throw. Each test builds a
// script in World, runs it, and compares the traced lines and logs against the expected outcome.
// Several expectations also show what must not leak out: a local after the call, a register
// parameter read as a variable, and code after an uncaught throw.
TEST(Avm1Functions, ParametersLocalsAndTimelineVariables) {
    World world;
    world.run([](Assembler& a) {
        // function add(x, y) { var s = x + y; return s; }
        a.define_function("add", {"x", "y"}, [](Assembler& b) {
            // define_local keeps s inside this call, which is why the script outside later finds s
            // undefined.
            b.push({"s", "x"}).get_variable().push("y").get_variable().add2().define_local();
            b.push("s").get_variable().return_value();
        });
        // function bump() { counter = counter + 1; }
        a.define_function("bump", {}, [](Assembler& b) {
            b.push({"counter", "counter"}).get_variable().push(1).add2().set_variable();
        });
        // function args() { return arguments.length; }
        a.define_function("args", {}, [](Assembler& b) {
            b.push("arguments").get_variable().push("length").get_member().return_value();
        });
        // counter starts at 10, so one call to bump leaves it at 11 on the timeline, which the
        // last check reads directly.
        a.push({"counter", 10}).set_variable();
        call_function(a, "add", {2, 3});
        a.trace();
        a.push("s").get_variable().type_of().trace();  // locals stay inside
        call_function(a, "bump");
        // bump returns nothing, but a call still pushes a result (undefined), so it is popped to
        // keep the stack balanced.
        a.pop();
        a.push("counter").get_variable().trace();
        call_function(a, "args", {"p", "q", "r"});
        a.trace();
        // x is "only" and y is undefined, so Add2 concatenates them as text: "onlyundefined".
        call_function(a, "add", {"only"});  // a missing argument is undefined
        a.trace();
    });
    EXPECT_EQ(world.stage.traces,
              (std::vector<std::string>{"5", "undefined", "11", "3", "onlyundefined"}));
    EXPECT_EQ(world.runtime.variable_as_string(world.root, "counter"), "11");
}

TEST(Avm1Functions, ClosuresKeepTheirDefiningScope) {
    World world;
    world.run([](Assembler& a) {
        // function makeAdder(n) { return function (x) { return x + n; }; }
        a.define_function("makeAdder", {"n"}, [](Assembler& b) {
            // The inner function keeps makeAdder's scope, so each returned adder remembers its own
            // n. add5(1) gives 6 and add7(1) gives 8.
            b.define_function("", {"x"}, [](Assembler& c) {
                c.push("x").get_variable().push("n").get_variable().add2().return_value();
            });
            b.return_value();
        });
        a.push("add5");
        call_function(a, "makeAdder", {5});
        a.set_variable();
        a.push("add7");
        call_function(a, "makeAdder", {7});
        a.set_variable();
        call_function(a, "add5", {1});
        a.trace();
        call_function(a, "add7", {1});
        a.trace();
    });
    EXPECT_EQ(world.stage.traces, (std::vector<std::string>{"6", "8"}));
}

TEST(Avm1Functions, RecursionThroughTheScopeChain) {
    World world;
    world.run([](Assembler& a) {
        // function fact(n) { if (n < 2) return 1; return n * fact(n - 1); }  (registers)
        a.define_function2("fact", {{1, "n"}}, {2, 0}, [](Assembler& b) {
            auto recurse = b.new_label();
            // This computes !(n < 2), so the branch skips the base case whenever n is 2 or more.
            b.push({Reg{1}, 2}).less2().logical_not().branch_if_true(recurse);
            b.push(1).return_value();
            b.bind(recurse);
            // n stays on the stack under the call's result. The call pushes n - 1, the argument
            // count 1 and the name, and multiply then combines n with fact(n - 1). fact(10) gives
            // 3628800.
            b.push({Reg{1}, Reg{1}, 1}).subtract().push({1, "fact"}).call_function();
            b.multiply().return_value();
        });
        call_function(a, "fact", {10});
        a.trace();
    });
    EXPECT_EQ(world.stage.traces, (std::vector<std::string>{"3628800"}));
    EXPECT_TRUE(world.stage.logs.empty());
}

TEST(Avm1Functions, Function2PreloadsRegistersInOrder) {
    World world;
    // In a script of qing.a: o = new Object(); o.tag = "obj"; o.f = function (p) {...};
    // The body traces each preloaded register: this, arguments, _root, _parent, _global, p.
    world.run(
        [](Assembler& a) {
            a.push({"o", 0, "Object"}).new_object().set_variable();
            a.push("o").get_variable().push({"tag", "obj"}).set_member();
            a.push("o").get_variable().push("f");
            const auto flags = static_cast<std::uint16_t>(
                kPreloadThis | kPreloadArguments | kPreloadRoot | kPreloadParent | kPreloadGlobal);
            // Preloads fill registers in a fixed order (this, arguments, _root, _parent, _global)
            // starting at 1, so parameter p takes register 6 and the count is 7.
            a.define_function2("", {{6, "p"}}, {7, flags}, [](Assembler& b) {
                b.push(Reg{1}).push("tag").get_member().trace();
                b.push(Reg{2}).push("length").get_member().trace();
                b.push(Reg{3}).trace();
                b.push(Reg{4}).trace();
                b.push(Reg{5}).push("Key").get_member().type_of().trace();
                b.push(Reg{6}).trace();
                b.push("p").get_variable().trace();  // a register parameter is no variable
            });
            a.set_member();
            // Arguments are pushed in reverse before the count of 2, so p receives "y" and
            // arguments.length is 2.
            a.push({"x", "y", 2, "o"}).get_variable().push("f").call_method().pop();
        },
        world.a);
    EXPECT_EQ(world.stage.traces, (std::vector<std::string>{"obj", "2", "_level0", "_level0.qing",
                                                            "object", "y", "undefined"}));
}

TEST(Avm1Functions, SuppressedThisAndArgumentsAreAbsent) {
    World world;
    world.run([](Assembler& a) {
        // With both suppress flags, neither name is bound inside the body, so both read as
        // undefined.
        a.define_function2("f", {}, {1, kSuppressThis | kSuppressArguments}, [](Assembler& b) {
            b.push("this").get_variable().type_of().trace();
            b.push("arguments").get_variable().type_of().trace();
        });
        call_function(a, "f", {1});
        a.pop();
    });
    EXPECT_EQ(world.stage.traces, (std::vector<std::string>{"undefined", "undefined"}));
}

TEST(Avm1Functions, ConstructorsPrototypesAndInstanceOf) {
    World world;
    world.run([](Assembler& a) {
        // function Note(p) { this.pitch = p; }  Note.prototype.twice = function () {...}
        a.define_function("Note", {"p"}, [](Assembler& b) {
            b.push({"this"}).get_variable().push("pitch").push("p").get_variable().set_member();
        });
        a.push("Note").get_variable().push("prototype").get_member().push("twice");
        a.define_function("", {}, [](Assembler& b) {
            b.push("this").get_variable().push("pitch").get_member();
            // The pitch is duplicated and added to itself, so a Note built with 220 returns 440.
            b.push_duplicate().add2().return_value();
        });
        a.set_member();
        // This is new Note(220): the name to set, the argument, the count 1 and the constructor
        // name.
        a.push({"n", 220, 1, "Note"}).new_object().set_variable();
        a.push({0, "n"}).get_variable().push("twice").call_method().trace();
        a.push("n").get_variable().push("Note").get_variable().instance_of().trace();
        a.push("n").get_variable().push("Object").get_variable().instance_of().trace();
        a.push({"o", 0, "Object"}).new_object().set_variable();
        a.push("o").get_variable().push("Note").get_variable().instance_of().trace();
        // { a: 1, b: "two" } as an object literal
        a.push({"lit", "a", 1, "b", "two", 2}).init_object().set_variable();
        get_path(a, "lit.b");
        a.trace();
    });
    EXPECT_EQ(world.stage.traces,
              (std::vector<std::string>{"440", "true", "true", "false", "two"}));
}

TEST(Avm1Functions, CallingANonFunctionIsLoggedNotFatal) {
    World world;
    world.run([](Assembler& a) {
        // The missing function is logged, and the call still yields undefined, so the script
        // carries on.
        call_function(a, "nothingHere", {1});
        a.trace();
        a.push({0, "qing"}).get_variable().push("noSuchMethod").call_method().trace();
        a.push("still running").trace();
    });
    EXPECT_EQ(world.stage.traces,
              (std::vector<std::string>{"undefined", "undefined", "still running"}));
    ASSERT_EQ(world.stage.logs.size(), 2u);
    EXPECT_NE(world.stage.logs[0].find("nothingHere"), std::string::npos);
    EXPECT_NE(world.stage.logs[1].find("noSuchMethod"), std::string::npos);
}

TEST(Avm1Functions, ThrowIsCaughtOrLogged) {
    World world;
    world.run([](Assembler& a) {
        swf::avm1::TryPayload t;
        // The sizes count the bytes of the actions emitted after Try. They must match what the
        // following lines emit, or the catch block would start in the wrong place. Changing any
        // pushed text changes them.
        t.flags = 0x01;  // catch block, caught value into variable e
        t.catch_name = "e";
        // try { throw "boom"; } catch (e) { trace("caught " + e); }
        // try: Push "boom" (3 + 1 + 5 = 9 bytes, a literal string) and Throw (1)
        t.try_size = 10;
        // catch: Push "caught ", "e" (3 + 9 + 3 = 15), GetVariable, Add2 and Trace (3)
        t.catch_size = 18;
        a.raw(swf::avm1::Action{swf::avm1::Op::Try, t});
        a.raw(swf::avm1::Action{swf::avm1::Op::Push,
                                swf::avm1::PushPayload{{swf::avm1::PushString{"boom"}}}});
        a.op(swf::avm1::Op::Throw);
        a.raw(swf::avm1::Action{swf::avm1::Op::Push,
                                swf::avm1::PushPayload{{swf::avm1::PushString{"caught "},
                                                        swf::avm1::PushString{"e"}}}});
        // "e" now holds the thrown value, so Add2 gives "caught boom".
        a.get_variable().add2().trace();
        // This runs after the catch block ends, showing that execution continues past the try
        // statement.
        a.push("after").trace();
    });
    EXPECT_EQ(world.stage.traces, (std::vector<std::string>{"caught boom", "after"}));

    // This second run uses the same World, so the traces add to the first run's. The count staying
    // at 2 shows "never" was not traced after the uncaught throw, which is logged instead.
    world.run([](Assembler& a) {
        a.push("uncaught").op(swf::avm1::Op::Throw);
        a.push("never").trace();
    });
    EXPECT_EQ(world.stage.traces.size(), 2u);
    ASSERT_FALSE(world.stage.logs.empty());
    EXPECT_NE(world.stage.logs.back().find("uncaught"), std::string::npos);
}

}  // namespace
}  // namespace avm1_test
