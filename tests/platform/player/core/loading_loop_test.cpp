// The classic two-frame loading loop run by the real script runtime over a file that arrives
// slowly: byte counts, the integer percentage, the bound percent field, a progress clip sent to
// the percentage's frame, and the jump on to the last frame once everything is there.
#include <gtest/gtest.h>

#include "platform/player/core/player.h"
#include "platform/player/core/script/avm1_engine.h"
#include "platform/swf/avm1/assembler.h"
#include "platform/swf/writer.h"
#include "tests/platform/player/core/movie_kit.h"

namespace {

using swf::avm1::Assembler;

swf::Tag assembled(Assembler& a) {
    auto bytes = a.finish();
    EXPECT_TRUE(bytes.ok());
    return swf::DoAction{bytes.ok() ? bytes.value() : std::vector<std::uint8_t>{0}};
}

// xx, yy = bytes loaded and total; i = int(xx / yy * 100); text1 = i + "%"; load1.gotoAndStop(i)
swf::Tag frame1_script() {
    Assembler a;
    a.push({"xx", 0, "_root"}).get_variable().push("getBytesLoaded").call_method().set_variable();
    a.push({"yy", 0, "_root"}).get_variable().push("getBytesTotal").call_method().set_variable();
    a.push({"i", "xx"}).get_variable().push("yy").get_variable().divide().push(100).multiply();
    a.to_integer().set_variable();
    a.push({"text1", "i"}).get_variable().push("%").add2().set_variable();
    a.push("i").get_variable().push({1, "load1"}).get_variable().push("gotoAndStop");
    a.call_method().pop();
    return assembled(a);
}

// if (xx < yy) gotoAndPlay(1) else gotoAndPlay(3)
swf::Tag frame2_script() {
    Assembler a;
    auto done = a.new_label();
    auto onwards = a.new_label();
    a.push("xx").get_variable().push("yy").get_variable().less2().logical_not();
    a.branch_if_true(onwards);
    a.goto_frame(0).play().jump(done);
    a.bind(onwards).goto_frame(2).play();
    a.bind(done);
    return assembled(a);
}

swf::Movie loading_movie() {
    std::vector<swf::Tag> bar_frames;
    bar_frames.push_back(kit::script({kit::stop()}));
    for (int f = 0; f < 100; ++f) bar_frames.push_back(kit::show());
    swf::DefineEditText field;
    field.id = 23;
    field.bounds = {-40, 1040, -40, 280};
    field.variable_name = "text1";
    field.initial_text = "\r";
    swf::DefineSound heavy;  // the bulk of the file arrives in the last frame
    heavy.id = 40;
    heavy.sample_count = 1;
    heavy.data.assign(20000, 0x55);
    Assembler last;
    last.stop();
    auto movie = kit::movie({kit::sprite(16, 100, bar_frames), kit::place(9, 16, "load1"), field,
                             kit::place(16, 23), frame1_script(), kit::show(), frame2_script(),
                             kit::show(), kit::show(), heavy, assembled(last), kit::show()},
                            4);
    return movie;
}

struct Loop {
    player::Player player;
    Loop() { player.set_script_engine_factory(player::make_avm1_engine); }
    std::string var(const char* name) {
        auto value = player.script_engine()->variable_text(player.stage().root(), name);
        return value.value_or("<undefined>");
    }
    int frame() { return player.stage().root().current_frame; }
    int bar_frame() {
        player::Instance* bar = player.stage().root().child_named("load1");
        return bar ? bar->current_frame : -1;
    }
    std::string field_text() {
        for (const auto& item : player.scene().items) {
            if (item.character == 23) return item.text;
        }
        return "<no field>";
    }
    void periods(int n) {
        for (int k = 0; k < n; ++k) player.advance(player.frame_interval());
    }
};

TEST(LoadingLoop, ACompleteFileReachesTheLastFrameOnTheThirdFramePeriod) {
    auto file = swf::write_movie(loading_movie());
    ASSERT_TRUE(file.ok());
    Loop loop;
    ASSERT_TRUE(loop.player.load_bytes(file.value()).ok()) << loop.player.error();
    EXPECT_EQ(loop.frame(), 1);  // first period
    EXPECT_EQ(loop.var("i"), "100");
    EXPECT_EQ(loop.var("text1"), "100%");
    EXPECT_EQ(loop.field_text(), "100%");
    EXPECT_EQ(loop.bar_frame(), 100);
    loop.periods(1);
    EXPECT_EQ(loop.frame(), 3);  // frame 2 jumped on to frame 3
    loop.periods(1);
    EXPECT_EQ(loop.frame(), 4);
    loop.periods(5);
    EXPECT_EQ(loop.frame(), 4);
    EXPECT_FALSE(loop.player.needs_ticks());
}

TEST(LoadingLoop, PartOfTheFileShowsTheTruncatedPercentageAndLoopsUntilTheRestArrives) {
    swf::Movie movie = loading_movie();
    movie.header.compression = swf::Compression::None;  // bytes loaded = bytes delivered
    auto written = swf::write_movie(movie);
    ASSERT_TRUE(written.ok());
    const std::vector<std::uint8_t>& file = written.value();
    std::size_t part = file.size() * 4999 / 10000;  // 49.99 %

    Loop loop;
    loop.player.begin_stream();
    loop.player.feed(std::span(file).first(part));
    ASSERT_EQ(loop.player.status(), player::PlayerStatus::Playing) << loop.player.error();
    EXPECT_EQ(loop.var("i"), "49");
    EXPECT_EQ(loop.field_text(), "49%");
    EXPECT_EQ(loop.bar_frame(), 49);

    loop.periods(3);  // frame 2 keeps sending the timeline back to frame 1
    EXPECT_EQ(loop.frame(), 1);
    EXPECT_TRUE(loop.player.needs_ticks());

    loop.player.feed(std::span(file).subspan(part));
    loop.player.end_of_data();
    // Frame 2 still compares the counts of the last frame 1 pass and loops once more; that
    // pass reads the complete file.
    loop.periods(1);
    EXPECT_EQ(loop.frame(), 1);
    EXPECT_EQ(loop.var("i"), "100");
    EXPECT_EQ(loop.bar_frame(), 100);
    loop.periods(2);
    EXPECT_EQ(loop.frame(), 4);
}

TEST(LoadingLoop, NoBytesYetMeansNoFrameAndNoScript) {
    Loop loop;
    loop.player.begin_stream();
    EXPECT_EQ(loop.player.status(), player::PlayerStatus::Empty);
    loop.player.feed(std::vector<std::uint8_t>{'F', 'W', 'S', 8});
    EXPECT_EQ(loop.player.status(), player::PlayerStatus::Loading);
    EXPECT_EQ(loop.player.script_engine(), nullptr);
}

}  // namespace
