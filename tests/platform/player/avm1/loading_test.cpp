// The loading-loop scripts of the piano movie's first two frames, run against byte counts:
// percentage, its text, the progress bar's frame and the way on.
#include <gtest/gtest.h>

#include "tests/platform/player/avm1/world.h"

namespace avm1_test {
namespace {

// xx = _root.getBytesLoaded(); yy = _root.getBytesTotal(); i = int(xx / yy * 100);
// text1 = i + "%"; load1.gotoAndStop(i);
void frame1(Assembler& a) {
    a.push("xx").push({0, "_root"}).get_variable().push("getBytesLoaded").call_method();
    a.set_variable();
    a.push("yy").push({0, "_root"}).get_variable().push("getBytesTotal").call_method();
    a.set_variable();
    a.push({"i", "xx"}).get_variable().push("yy").get_variable().divide().push(100).multiply();
    a.to_integer().set_variable();
    a.push({"text1", "i"}).get_variable().push("%").add2().set_variable();
    a.push({"i"}).get_variable().push({1, "load1"}).get_variable();
    a.push("gotoAndStop").call_method().pop();
}

// if (xx < yy) gotoAndPlay(1) else gotoAndPlay(3)
void frame2(Assembler& a) {
    auto done = a.new_label();
    auto loaded = a.new_label();
    a.push("xx").get_variable().push("yy").get_variable().less2().logical_not();
    a.branch_if_true(loaded);
    a.push(1).goto_frame2(true).jump(done);
    a.bind(loaded).push(3).goto_frame2(true);
    a.bind(done);
}

struct LoadCase {
    std::uint64_t loaded, total;
    const char* text1;
    const char* bar_call;
    const char* root_call;
};

TEST(Avm1Loading, PercentTextBarFrameAndWayOn) {
    const LoadCase cases[] = {
        {1000, 1000, "100%", "goto load1 100 stop", "goto  3 play"},
        {4999, 10000, "49%", "goto load1 49 stop", "goto  1 play"},
        {999, 1000, "99%", "goto load1 99 stop", "goto  1 play"},
        {5, 1000, "0%", "goto load1 1 stop", "goto  1 play"},
        // a total of 0 yields no finite percentage: int() makes it 0, the bar stays on frame 1
        {0, 0, "0%", "goto load1 1 stop", "goto  3 play"},
    };
    for (const LoadCase& c : cases) {
        World world;
        world.stage.loaded = c.loaded;
        world.stage.total = c.total;
        world.run(frame1);
        world.run(frame2);
        EXPECT_EQ(world.runtime.variable_as_string(world.root, "text1"), c.text1) << c.loaded;
        EXPECT_EQ(world.stage.calls, (std::vector<std::string>{c.bar_call, c.root_call}))
            << c.loaded << "/" << c.total;
        EXPECT_TRUE(world.stage.logs.empty());
    }
}

TEST(Avm1Loading, FrameTwoUsesTheValuesOfTheLastFrameOnePass) {
    World world;
    world.stage.loaded = 10;
    world.stage.total = 1000;
    world.run(frame1);
    world.stage.loaded = 1000;  // arrives between the two frames
    world.stage.calls.clear();
    world.run(frame2);
    EXPECT_EQ(world.stage.calls, (std::vector<std::string>{"goto  1 play"}));
}

}  // namespace
}  // namespace avm1_test
