// The piano movie's own scripts, read from the built movie file and run against a fake stage
// laid out as the movie places its clips: the loading loop, the main script, the key listener,
// the key clips' mouse handlers and the hotspot's button actions.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/player/avm1/runtime.h"
#include "platform/swf/reader.h"
#include "tests/platform/player/avm1/fake_stage.h"
#include "tests/platform/player/avm1/mouse_handlers.h"

namespace avm1_test {
namespace {

const char* const kMoviePath = KEYPIANO_BINARY_DIR "/movie/piano.swf";

struct PianoStage {
    FakeStage stage;
    std::map<int, std::vector<std::uint8_t>> frame_scripts;  // root frame (from 1) -> actions
    std::vector<std::vector<std::uint8_t>> button_actions;
    std::map<std::string, ClipHandle> clips;  // "load1", "qing", "qing.a", ...
    std::string keys;                         // key clip names in placing order
};

std::vector<std::uint8_t> read_file(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lays out the fake stage from the movie: the root's named sprites and the named sprites
// inside the keyboard clip, each with its frame count.
::testing::AssertionResult load_piano(PianoStage& piano) {
    const auto bytes = read_file(kMoviePath);
    auto movie = swf::read_movie(bytes);
    if (!movie) return ::testing::AssertionFailure() << movie.error().describe();
    std::map<swf::CharacterId, const swf::DefineSprite*> sprites;
    for (const auto& tag : movie->tags) {
        if (auto* sprite = tag.get<swf::DefineSprite>()) sprites[sprite->id] = sprite;
    }
    int frame = 1;
    for (const auto& tag : movie->tags) {
        if (tag.is<swf::ShowFrame>()) ++frame;
        if (auto* action = tag.get<swf::DoAction>()) piano.frame_scripts[frame] = action->actions;
        if (auto* button = tag.get<swf::DefineButton2>()) {
            for (const auto& condition : button->actions) {
                piano.button_actions.push_back(condition.actions);
            }
        }
        const auto* place = tag.get<swf::PlaceObject>();
        if (!place || !place->name || !place->character || !sprites.count(*place->character)) {
            continue;
        }
        const swf::DefineSprite& sprite = *sprites[*place->character];
        const ClipHandle clip =
            piano.stage.add(piano.stage.root(), *place->name, sprite.frame_count);
        piano.clips[*place->name] = clip;
        for (const auto& inner : sprite.tags) {
            const auto* key = inner.get<swf::PlaceObject>();
            if (!key || !key->name || !key->character || !sprites.count(*key->character)) continue;
            piano.clips[*place->name + "." + *key->name] =
                piano.stage.add(clip, *key->name, sprites[*key->character]->frame_count);
            if (*place->name == "qing") piano.keys += *key->name;
        }
    }
    piano.stage.clip(piano.stage.root()).total = frame - 1;
    return ::testing::AssertionSuccess();
}

class Avm1PianoScripts : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(kMoviePath)) << "no movie built at " << kMoviePath;
        ASSERT_TRUE(load_piano(piano));
        ASSERT_EQ(piano.keys.size(), 26u);
        ASSERT_TRUE(piano.frame_scripts.count(1) && piano.frame_scripts.count(2) &&
                    piano.frame_scripts.count(4));
    }
    void run_frame(int frame) {
        runtime.run_actions(piano.stage.root(), piano.frame_scripts.at(frame));
    }
    // "goto <letter> <frame> stop" for every key clip, a to z.
    std::vector<std::string> all_keys_to(int frame) {
        std::vector<std::string> calls;
        for (char c = 'a'; c <= 'z'; ++c) {
            calls.push_back("goto " + std::string(1, c) + " " + std::to_string(frame) + " stop");
        }
        return calls;
    }

    PianoStage piano;
    player::avm1::Runtime runtime{piano.stage};
};

TEST_F(Avm1PianoScripts, LoadingLoopShowsThePercentageAndMovesOn) {
    struct Case {
        std::uint64_t loaded, total;
        const char* text;
        std::uint32_t bar_frame;
        std::uint32_t root_frame;  // where the root plays on from after frame 2
    };
    for (const Case& c : {Case{1000, 1000, "100%", 100, 3}, Case{4999, 10000, "49%", 49, 1},
                          Case{0, 1000, "0%", 1, 1}}) {
        piano.stage.loaded = c.loaded;
        piano.stage.total = c.total;
        auto& root = piano.stage.clip(piano.stage.root());
        auto& bar = piano.stage.clip(piano.clips.at("load1"));
        root.frame = 1;
        bar.frame = 50;
        run_frame(1);
        EXPECT_EQ(runtime.variable_as_string(piano.stage.root(), "text1"), c.text) << c.loaded;
        EXPECT_EQ(bar.frame, c.bar_frame) << c.loaded;
        EXPECT_FALSE(bar.playing);
        root.frame = 2;
        run_frame(2);
        EXPECT_EQ(root.frame, c.root_frame) << c.loaded;
        EXPECT_TRUE(root.playing) << c.loaded;
    }
    EXPECT_TRUE(piano.stage.logs.empty()) << piano.stage.logs.front();
}

TEST_F(Avm1PianoScripts, MainScriptStopsEverythingAndKeysMoveTheClips) {
    run_frame(4);
    std::vector<std::string> expected = {"stop "};
    for (char c = 'a'; c <= 'z'; ++c) expected.push_back("stop " + std::string(1, c));
    EXPECT_EQ(piano.stage.calls, expected);

    // H goes down: its clip is pressed and the character code is traced.
    piano.stage.calls.clear();
    key_down(piano.stage, runtime, 72, 104);
    EXPECT_EQ(piano.stage.calls, (std::vector<std::string>{"goto h 3 stop"}));
    EXPECT_EQ(piano.stage.traces, (std::vector<std::string>{"104"}));

    // A joins while H is held: both are pressed, in the order a to z.
    piano.stage.calls.clear();
    key_down(piano.stage, runtime, 65, 65);
    EXPECT_EQ(piano.stage.calls, (std::vector<std::string>{"goto a 3 stop", "goto h 3 stop"}));

    // Any key up sends all 26 back, whatever is still held.
    piano.stage.calls.clear();
    key_up(piano.stage, runtime, 72, 104);
    EXPECT_EQ(piano.stage.calls, all_keys_to(1));

    // A non-letter key goes down: only held letters (A) are pressed.
    piano.stage.calls.clear();
    key_down(piano.stage, runtime, 32, 32);
    EXPECT_EQ(piano.stage.calls, (std::vector<std::string>{"goto a 3 stop"}));
    EXPECT_TRUE(piano.stage.logs.empty()) << piano.stage.logs.front();
}

TEST_F(Avm1PianoScripts, EveryKeyClipTakesTheMouse) {
    EXPECT_FALSE(has_any_mouse_handler(runtime, piano.clips.at("qing.a")));  // before frame 4
    run_frame(4);
    EXPECT_FALSE(has_any_mouse_handler(runtime, piano.clips.at("qing")));
    for (char c = 'a'; c <= 'z'; ++c) {
        const std::string letter(1, c);
        const ClipHandle clip = piano.clips.at("qing." + letter);
        ASSERT_TRUE(has_any_mouse_handler(runtime, clip)) << letter;
        piano.stage.calls.clear();
        EXPECT_TRUE(runtime.call_handler(clip, "onPress"));
        EXPECT_TRUE(runtime.call_handler(clip, "onRelease"));
        EXPECT_TRUE(runtime.call_handler(clip, "onReleaseOutside"));
        EXPECT_EQ(piano.stage.calls, (std::vector<std::string>{"goto " + letter + " 3 stop",
                                                               "goto " + letter + " 1 stop",
                                                               "goto " + letter + " 1 stop"}));
    }
    EXPECT_TRUE(piano.stage.logs.empty()) << piano.stage.logs.front();
}

TEST_F(Avm1PianoScripts, HotspotOpensAPageInANewWindow) {
    ASSERT_EQ(piano.button_actions.size(), 1u);
    runtime.run_actions(piano.stage.root(), piano.button_actions[0]);
    ASSERT_EQ(piano.stage.urls.size(), 1u);
    EXPECT_NE(piano.stage.urls[0].url.find("http"), std::string::npos);
    EXPECT_EQ(piano.stage.urls[0].target, "_blank");
    EXPECT_EQ(piano.stage.urls[0].method, swf::avm1::SendVarsMethod::None);
    EXPECT_FALSE(piano.stage.urls[0].target_is_clip);
}

}  // namespace
}  // namespace avm1_test
