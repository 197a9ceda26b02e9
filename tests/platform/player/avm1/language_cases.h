// Test helper: a table of small scripts with the lines they trace, run on a fresh runtime of
// the movie version each case names.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/player/avm1/runtime.h"
#include "tests/platform/player/avm1/fake_stage.h"
#include "tests/platform/player/avm1/stack_script.h"

namespace avm1_test {

struct LanguageCase {
    const char* name;
    std::uint8_t version;
    std::string script;  // stack script text
    std::string traced;  // the trace lines, each ended by '|'
};

// A for-in over the object in variable `object` that traces each name.
inline std::string trace_names_of(const std::string& object) {
    return " '" + object + "' get enum2 label:n store$0 null == if:e $0 trace jump:n label:e ";
}

inline std::string run_case(const LanguageCase& c, player::avm1::RuntimeLimits limits = {}) {
    FakeStage stage;
    stage.add(stage.root(), "mc");  // a child clip for tellTarget and paths
    player::avm1::Runtime runtime(stage, c.version, limits);
    runtime.run_actions(stage.root(), StackScript::assemble(c.script));
    std::string traced;
    for (const auto& line : stage.traces) traced += line + "|";
    for (const auto& line : stage.logs) ADD_FAILURE() << c.name << " logged: " << line;
    return traced;
}

// Each case runs twice: as a movie runs it, and with a collection at nearly every point where
// one may run (after every action that made an object), which must change nothing a script sees.
inline void run_cases(const std::vector<LanguageCase>& cases) {
    for (const LanguageCase& c : cases) {
        EXPECT_EQ(run_case(c), c.traced) << c.name << " (SWF " << int(c.version) << ")";
        EXPECT_EQ(run_case(c, {.collection_interval = 1}), c.traced)
            << c.name << " (SWF " << int(c.version) << "), collecting all the time";
    }
}

}  // namespace avm1_test
