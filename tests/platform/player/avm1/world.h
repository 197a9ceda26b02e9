// Test helper: a fake stage with the piano's clip layout (root, qing, its keys a and b, and a
// progress bar load1) and a runtime over it; scripts are written with the assembler.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/player/avm1/runtime.h"
#include "platform/swf/avm1/assembler.h"
#include "tests/platform/player/avm1/fake_stage.h"

namespace avm1_test {

using swf::avm1::Assembler;
using swf::avm1::Operand;

// Pushes the arguments (last first), their count and the name, then calls the function.
inline void call_function(Assembler& a, const std::string& name, std::vector<Operand> args = {}) {
    for (auto it = args.rbegin(); it != args.rend(); ++it) a.push(*it);
    a.push({static_cast<int>(args.size()), name}).call_function();
}

// Calls method `name` of the object on the stack top with constant arguments.
inline void call_method_on_top(Assembler& a, const std::string& name,
                               std::vector<Operand> args = {}) {
    // The object is on top; arguments must go below it, so store it and rebuild the order.
    a.store_register(0).pop();
    for (auto it = args.rbegin(); it != args.rend(); ++it) a.push(*it);
    a.push({static_cast<int>(args.size()), swf::avm1::Reg{0}, name}).call_method();
}

// Pushes the value of a dotted path: first part as a variable, the rest as members.
inline void get_path(Assembler& a, const std::string& path) {
    std::size_t start = 0;
    bool first = true;
    while (true) {
        const auto dot = path.find('.', start);
        const std::string part = path.substr(start, dot - start);
        a.push(part);
        if (first) {
            a.get_variable();
        } else {
            a.get_member();
        }
        first = false;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
}

inline std::vector<std::uint8_t> finish(Assembler& a) {
    auto bytes = a.finish();
    EXPECT_TRUE(bytes.ok()) << bytes.error().describe();
    return bytes.ok() ? *bytes : std::vector<std::uint8_t>{};
}

struct World {
    FakeStage stage;
    // An action cap as well as the time limit: endless loops in these tests end at once.
    player::avm1::Runtime runtime{stage, 8, {.max_actions = 200000}};
    ClipHandle root = stage.root();
    ClipHandle qing = stage.add(root, "qing");
    ClipHandle a = stage.add(qing, "a", 4);
    ClipHandle b = stage.add(qing, "b", 4);
    ClipHandle load1 = stage.add(root, "load1", 100);

    // Assembles `build` and runs it on `clip` (the root by default).
    void run(const std::function<void(Assembler&)>& build, ClipHandle clip = 0) {
        Assembler assembler;
        build(assembler);
        const std::vector<std::uint8_t> bytes = finish(assembler);
        runtime.run_actions(clip ? clip : root, bytes);
    }
    // Runs `trace(<value left by build>)` and returns what it traced.
    std::string traced(const std::function<void(Assembler&)>& build, ClipHandle clip = 0) {
        const std::size_t before = stage.traces.size();
        run(
            [&](Assembler& a) {
                build(a);
                a.trace();
            },
            clip);
        if (stage.traces.size() != before + 1) return "<no trace>";
        return stage.traces.back();
    }
};

}  // namespace avm1_test
