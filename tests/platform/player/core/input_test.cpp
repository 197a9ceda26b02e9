// Key state and the routing of mouse presses to clips and buttons.
#include <gtest/gtest.h>

#include "tests/platform/player/core/fake_engine.h"
#include "tests/platform/player/core/movie_kit.h"

namespace {

using player::ClipEvent;

// Two key-like clips that overlap in x 40..60, and a plain shape over both that takes no mouse.
swf::Movie two_keys() {
    // Sprite 3 holds the 60x40 shape; a sits at x 0 and b at x 40 at the next depth, so they share
    // x 40..60, and the rail, a 200x10 shape at y 30, lies over both at the highest depth.
    return kit::movie(
        {kit::rect_shape(1, 0, 0, 60, 40), kit::rect_shape(2, 0, 0, 200, 10),
         kit::sprite(3, 1, {kit::place(1, 1), kit::show()}), kit::place(1, 3, "a", 0, 0),
         kit::place(2, 3, "b", 40, 0), kit::place(3, 2, "rail", 0, 30), kit::show()},
        1);
}

// The entries are null: they only make has_handler true for press, release and release outside, so
// the clips take the mouse and the fake traces each event.
kit::Rig& with_handlers(kit::Rig& rig) {
    rig.setup = [](kit::FakeEngine& engine) {
        for (const char* path : {"_level0.a", "_level0.b"}) {
            engine.handlers[path][ClipEvent::Press] = nullptr;
            engine.handlers[path][ClipEvent::Release] = nullptr;
            engine.handlers[path][ClipEvent::ReleaseOutside] = nullptr;
        }
    };
    return rig;
}

struct MouseCase {
    const char* name;
    double press_x, press_y, release_x, release_y;
    std::vector<std::string> trace;
};

TEST(Mouse, ThePressGoesToTheTopmostClipUnderThePointer) {
    const MouseCase cases[] = {
        {"only a", 10, 20, 10, 20, {"_level0.a press", "_level0.a release"}},
        {"overlap goes to b, the higher depth",
         50,
         20,
         50,
         20,
         {"_level0.b press", "_level0.b release"}},
        {"under the rail shape", 10, 35, 10, 35, {"_level0.a press", "_level0.a release"}},
        {"dragged off onto b", 10, 20, 90, 20, {"_level0.a press", "_level0.a releaseOutside"}},
        {"dragged off the stage",
         90,
         20,
         300,
         300,
         {"_level0.b press", "_level0.b releaseOutside"}},
        {"pressed on nothing", 300, 300, 10, 20, {}},
    };
    for (const MouseCase& c : cases) {
        SCOPED_TRACE(c.name);
        kit::Rig rig;
        with_handlers(rig);
        rig.player.load_movie(two_keys());
        rig.player.mouse_down(c.press_x, c.press_y);
        // A move halfway between press and release runs first, so every case drags through a
        // midpoint.
        rig.player.mouse_move((c.press_x + c.release_x) / 2, (c.press_y + c.release_y) / 2);
        rig.player.mouse_up(c.release_x, c.release_y);
        // Only the pressed clip gets events: dragging from a onto b gives b nothing, and a release
        // over a after pressing on nothing gives no event at all.
        EXPECT_EQ(rig.trace, c.trace);
    }
}

TEST(Mouse, ClipsWithoutHandlersLetThePressThroughToTheirChildren) {
    kit::Rig rig;
    rig.setup = [](kit::FakeEngine& engine) {
        // Only the inner clip a has a handler; board has none.
        engine.handlers["_level0.board.a"][ClipEvent::Press] = nullptr;
    };
    rig.player.load_movie(kit::movie(
        {kit::rect_shape(1, 0, 0, 60, 40), kit::sprite(3, 1, {kit::place(1, 1), kit::show()}),
         kit::sprite(4, 1, {kit::place(1, 3, "a", 0, 0), kit::show()}),
         kit::place(1, 4, "board", 100, 100), kit::show()},
        1));
    // mouse_target_at takes twips, 20 per pixel; board is placed at 100, 100 with a at its origin,
    // so the point 110, 110 lands on board.a, while 10, 10 is outside both.
    EXPECT_EQ(rig.player.stage().mouse_target_at(110 * 20, 110 * 20), rig.at("board.a"));
    EXPECT_EQ(rig.player.stage().mouse_target_at(10 * 20, 10 * 20), nullptr);
}

swf::Movie button_movie() {
    // The button's only record is a hit-state shape 6 at depth 1, and its one action fires on the
    // over-down to over-up transition.
    swf::DefineButton2 button;
    button.id = 7;
    swf::ButtonRecord hit;
    hit.state_hit_test = true;
    hit.character = 6;
    hit.depth = 1;
    button.records.push_back(hit);
    swf::ButtonCondAction clicked;
    clicked.conditions = swf::kOverDownToOverUp;
    clicked.actions = kit::mark("clicked");
    // A zero byte ends the action list after the marker.
    clicked.actions.push_back(0);
    button.actions.push_back(clicked);
    // The 48x14 hit shape placed at 135, 260 spans x 135..183 and y 260..274; a shape covering the
    // whole stage is placed above it at depth 19, and the button is still the one that gets the
    // mouse.
    return kit::movie(
        {kit::rect_shape(6, 0, 0, 48, 14), button, kit::place_scaled(6, 7, 1.0, 135, 260),
         kit::rect_shape(9, 0, 0, 550, 400), kit::place(19, 9), kit::show()},
        1);
}

TEST(Mouse, AButtonActsOnlyOnAReleaseOverItsHitArea) {
    struct Case {
        const char* name;
        double press_x, press_y, release_x, release_y;
        bool clicked;
    } cases[] = {
        {"press and release inside", 140, 265, 170, 270, true},
        {"released outside", 140, 265, 300, 300, false},
        {"pressed outside", 300, 300, 140, 265, false},
        {"left, came back, released inside", 140, 265, 141, 266, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kit::Rig rig;
        rig.player.load_movie(button_movie());
        rig.player.mouse_down(c.press_x, c.press_y);
        // Every case leaves for 400, 20 between press and release, so each inside case also tests
        // coming back.
        rig.player.mouse_move(400, 20);
        rig.player.mouse_up(c.release_x, c.release_y);
        std::vector<std::string> expected;
        if (c.clicked) expected.push_back("_level0 clicked");
        EXPECT_EQ(rig.trace, expected);
    }
}

TEST(Keys, HeldStateFollowsPressesAndReleasesOfEachKey) {
    kit::Rig rig;
    std::vector<std::string> held_at_events;
    rig.setup = [&](kit::FakeEngine& engine) {
        // The snapshot runs inside the engine's key callbacks and reads the stage, showing the
        // held keys after each press or release is applied.
        auto snapshot = [&] {
            std::string held;
            for (int code : {65, 66}) {
                if (rig.player.stage().is_key_down(code)) held += char(code);
            }
            held_at_events.push_back(held);
        };
        engine.on_key_down = snapshot;
        engine.on_key_up = snapshot;
    };
    rig.player.load_movie(kit::movie({kit::show()}, 1));
    rig.player.key_down(65, 'a');
    rig.player.key_down(66, 'b');
    // A repeat of a held key still reaches the engine once more and leaves the held set unchanged.
    rig.player.key_down(66, 'b');  // a repeat
    rig.player.key_up(65, 'a');
    EXPECT_EQ(held_at_events, (std::vector<std::string>{"A", "AB", "AB", "B"}));
    EXPECT_EQ(rig.trace, (std::vector<std::string>{"keydown", "keydown", "keydown", "keyup"}));
    // The last ascii comes from the last event, the release of 'a', not from the last press.
    EXPECT_EQ(rig.player.stage().last_ascii(), 'a');

    // Losing focus clears every held key without calling key_up.
    rig.player.focus_lost();
    EXPECT_FALSE(rig.player.stage().is_key_down(66));
    EXPECT_EQ(rig.trace.size(), 4u);  // forgetting keys tells no listener
}

}  // namespace
