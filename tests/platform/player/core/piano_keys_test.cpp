// Key and mouse input on the real piano movie (built at movie/piano.swf; KEYPIANO_MOVIE may name
// another copy): held keys, repeats, two keys at once, non-letter keys, mouse presses and the
// stacking of overlapping keys.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/player/core/player.h"
#include "platform/player/core/script/avm1_engine.h"
#include "tests/platform/player/core/fake_engine.h"

namespace {

std::vector<std::uint8_t> piano_bytes() {
    const char* chosen = std::getenv("KEYPIANO_MOVIE");
    std::ifstream in(chosen != nullptr ? chosen : KEYPIANO_BINARY_DIR "/movie/piano.swf",
                     std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
}

// The note sound of each key letter: 40, 44, ... 88 for a to m, then 140 down to 92 for n to z.
swf::CharacterId note_of(char letter) {
    int id = letter <= 'm' ? 40 + 4 * (letter - 'a') : 140 - 4 * (letter - 'n');
    return static_cast<swf::CharacterId>(id);
}

class Piano : public ::testing::Test {
  protected:
    void SetUp() override {
        bytes_ = piano_bytes();
        ASSERT_FALSE(bytes_.empty()) << "the piano movie has not been built";
        player_.set_sound_output(&sounds_);
        player_.set_script_engine_factory(player::make_avm1_engine);
        ASSERT_TRUE(player_.load_bytes(bytes_).ok()) << player_.error();
        periods(2);
        ASSERT_EQ(player_.stage().root().current_frame, 4);
        sounds_.started.clear();
        sounds_.stops = 0;
    }

    void periods(int n) {
        for (int i = 0; i < n; ++i) player_.advance(player_.frame_interval());
    }
    player::Instance* key(char letter) {
        player::Instance* qing = player_.stage().root().child_named("qing");
        return qing ? qing->child_named(std::string(1, letter)) : nullptr;
    }
    // The letters whose key clips show the pressed frame.
    std::string pressed() {
        std::string out;
        for (char c = 'a'; c <= 'z'; ++c) {
            if (key(c) != nullptr && key(c)->current_frame == 3) out += c;
        }
        return out;
    }
    std::vector<swf::CharacterId> notes(std::string letters) {
        std::vector<swf::CharacterId> out;
        for (char c : letters) out.push_back(note_of(c));
        return out;
    }
    void down(char letter, bool shifted = false) {
        player_.key_down(std::toupper(letter), shifted ? std::toupper(letter) : letter);
    }
    void up(char letter) { player_.key_up(std::toupper(letter), letter); }

    std::vector<std::uint8_t> bytes_;
    kit::SoundLog sounds_;
    player::Player player_;
};

TEST_F(Piano, AHeldKeySoundsOnceThroughItsRepeatsAndRingsOnAfterRelease) {
    down('h');
    for (int i = 0; i < 5; ++i) {
        periods(1);
        down('h');  // the system's repeats
    }
    EXPECT_EQ(pressed(), "h");
    EXPECT_EQ(sounds_.started, notes("h"));
    up('h');
    EXPECT_EQ(pressed(), "");
    EXPECT_EQ(sounds_.started, notes("h"));  // nothing stopped, nothing new
    EXPECT_EQ(sounds_.stops, 0);
}

TEST_F(Piano, ShiftAndCapsLockMakeNoDifference) {
    down('q', true);
    EXPECT_EQ(pressed(), "q");
    up('q');
    down('q', false);
    EXPECT_EQ(sounds_.started, notes("qq"));
}

TEST_F(Piano, TwoHeldKeysAndOneReleased) {
    down('a');
    down('b');
    EXPECT_EQ(pressed(), "ab");
    EXPECT_EQ(sounds_.started, notes("ab"));
    up('a');
    EXPECT_EQ(pressed(), "");  // every key up returns all keys
    periods(3);
    EXPECT_EQ(pressed(), "");  // b is still held but stays idle and silent...
    EXPECT_EQ(sounds_.started, notes("ab"));
    down('b');  // ...until the next key-down event, a repeat of b
    EXPECT_EQ(pressed(), "b");
    EXPECT_EQ(sounds_.started, notes("abb"));
}

TEST_F(Piano, NonLetterKeysPressNothingButTheirReleaseReturnsEveryKey) {
    for (int code : {32, 49, 37, 13, 16}) {
        SCOPED_TRACE(code);
        player_.key_down(code, code == 32 ? ' ' : 0);
        EXPECT_EQ(pressed(), "");
        player_.key_up(code, 0);
    }
    EXPECT_TRUE(sounds_.started.empty());
    down('z');
    player_.key_down(32, ' ');
    EXPECT_EQ(pressed(), "z");
    player_.key_up(32, ' ');
    EXPECT_EQ(pressed(), "");
}

TEST_F(Piano, AMousePressPlaysTheKeyAndAnyReleaseReturnsIt) {
    // Key `a` spans x 31.3..84.2, y 242.6..279.2 on the stage in its up look; (40, 270) lies
    // only on it.
    player_.mouse_down(40, 270);
    EXPECT_EQ(pressed(), "a");
    EXPECT_EQ(sounds_.started, notes("a"));
    player_.mouse_move(300, 270);  // dragging across other keys presses none of them
    EXPECT_EQ(pressed(), "a");
    player_.mouse_up(300, 270);
    EXPECT_EQ(pressed(), "");
    EXPECT_EQ(sounds_.started, notes("a"));

    // Held by the keyboard: the mouse press starts no second note, its release returns the key.
    down('a');
    player_.mouse_down(40, 270);
    player_.mouse_up(40, 270);
    EXPECT_EQ(pressed(), "");
    EXPECT_EQ(sounds_.started, notes("aa"));
}

TEST_F(Piano, OverlappingKeysGoToTheOneOnTop) {
    player::Stage& stage = player_.stage();
    player::GeometryCache cache;
    int overlaps = 0;
    for (double y = 243; y < 286; y += 1.5) {
        for (double x = 30; x < 520; x += 1.5) {
            player::Instance* target = stage.mouse_target_at(x * 20, y * 20);
            // Every key clip whose drawing lies under the point, found one by one.
            std::vector<player::Instance*> under;
            for (char c = 'a'; c <= 'z'; ++c) {
                player::Instance* k = key(c);
                player::Affine to_stage = stage.to_stage(*k);
                for (const auto& [depth, child] : k->children) {
                    auto back = player::inverse(to_stage * child->matrix);
                    auto [lx, ly] = back->apply(x * 20, y * 20);
                    if (cache.contains(player_.dictionary(), child->character, 0, {lx, ly})) {
                        under.push_back(k);
                    }
                }
            }
            if (under.empty()) continue;
            if (under.size() > 1) ++overlaps;
            player::Instance* top = under.front();
            for (player::Instance* k : under) {
                if (k->depth > top->depth) top = k;
            }
            ASSERT_EQ(target, top) << "at " << x << ", " << y;
        }
    }
    EXPECT_GT(overlaps, 0);  // the keys' drawings do overlap somewhere
}

TEST_F(Piano, LetterKeysDuringTheLoadingScreenDoNothing) {
    kit::SoundLog sounds;  // outlives the player, which silences it as it ends
    player::Player loading;
    loading.set_sound_output(&sounds);
    loading.set_script_engine_factory(player::make_avm1_engine);
    loading.begin_stream();
    loading.feed(std::span(bytes_).first(bytes_.size() / 3));
    ASSERT_EQ(loading.status(), player::PlayerStatus::Playing);
    loading.key_down('H', 'h');
    loading.mouse_down(180, 260);
    loading.mouse_up(180, 260);
    loading.key_up('H', 'h');
    EXPECT_TRUE(sounds.started.empty());
    EXPECT_LT(loading.stage().root().current_frame, 4);
}

TEST_F(Piano, TheHiddenCreditHotspotOpensAnAddressOnlyWhenReleasedOverIt) {
    struct Case {
        const char* name;
        double release_x, release_y;
        bool opens;
    } cases[] = {{"released over it", 200, 268, true}, {"released elsewhere", 300, 350, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player::Player loading;
        std::vector<std::string> opened;
        loading.set_url_handler(
            [&](const std::string& url, const std::string&) { opened.push_back(url); });
        loading.set_script_engine_factory(player::make_avm1_engine);
        loading.begin_stream();
        loading.feed(std::span(bytes_).first(bytes_.size() / 3));
        ASSERT_EQ(loading.status(), player::PlayerStatus::Playing);
        loading.mouse_down(140, 263);  // the hotspot spans x 135.15..223.96, y 260.55..270.65
        loading.mouse_up(c.release_x, c.release_y);
        ASSERT_EQ(opened.size(), c.opens ? 1u : 0u);
        if (c.opens) {
            EXPECT_TRUE(opened[0].starts_with("http")) << opened[0];
        }
    }
}

}  // namespace
