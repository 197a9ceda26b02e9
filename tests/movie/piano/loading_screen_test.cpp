// The loading screen's clips, hotspot, device font and percent field.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/swf/avm1/disassembler.h"
#include "tests/movie/piano/built_movie.h"
#include "tests/movie/piano/listing.h"

namespace piano_test {
namespace {

// The progress bar, sprite 16, runs 100 frames. Frame 1 places three layers, and the morph at
// depth 2 starts at ratio 0 as a clipping layer for depths up to 4. Frames 2 to 98 change only
// that ratio. Frames 99 and 100 each remove depth 2 and put plain shapes 14 and then 15 there,
// still clipping.
TEST(PianoLoadingScreen, ProgressBarMasksTheFillWithAGrowingMorph) {
    const swf::DefineSprite* bar = sprite(16);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->frame_count, 100);
    auto frames = frames_of(bar->tags);
    ASSERT_EQ(frames.size(), 100u);
    EXPECT_EQ(frame_lines(frames[0]),
              (std::vector<std::string>{"stream head2 0", "script", "place 1 char 10 (0, 0)",
                                        "place 2 char 11 (0, 0) ratio 0 clip 4",
                                        "place 3 char 13 (0, 0)"}));
    EXPECT_EQ(frame_lines(frames[98]),
              (std::vector<std::string>{"remove 2", "place 2 char 14 (0, 0) clip 4"}));
    EXPECT_EQ(frame_lines(frames[99]),
              (std::vector<std::string>{"remove 2", "place 2 char 15 (0, 0) clip 4"}));

    // Frames 2 to 98 only move the mask's ratio: (frame - 1) / 98 of the way, rounded.
    const std::map<int, int> known = {{2, 669}, {50, 32768}, {98, 64867}};
    // Starting at 0 means frame 2's ratio must be above zero, and every later frame must then
    // strictly exceed the one before it.
    int previous = 0;
    for (int frame = 2; frame <= 98; ++frame) {
        // frames is 0-based, so the tags of 1-based frame N sit at index N - 1.
        const auto& tags = frames[frame - 1];
        ASSERT_EQ(tags.size(), 1u) << "frame " << frame;
        const auto* move = tags[0]->get<swf::PlaceObject>();
        ASSERT_NE(move, nullptr) << "frame " << frame;
        // A move-only place keeps the character and matrix already at depth 2, so the ratio is the
        // only thing that changes.
        EXPECT_TRUE(move->move && !move->character && !move->matrix) << describe(*tags[0]);
        ASSERT_TRUE(move->ratio) << "frame " << frame;
        EXPECT_EQ(move->depth, 2);
        // Worked values: frame 2 gives 1 × 65536 / 98 ≈ 668.7, and frame 50 gives 49 × 65536 / 98
        // = 32768 exactly; a tolerance of 0.5 allows only the nearest integer or an exact half.
        EXPECT_NEAR(*move->ratio, (frame - 1) * 65536.0 / 98, 0.5) << "frame " << frame;
        EXPECT_GT(*move->ratio, previous) << "frame " << frame;
        previous = *move->ratio;
        // The pinned values force rounding rather than truncation: at frame 2, truncating 668.7
        // would give 668, not 669.
        if (auto spot = known.find(frame); spot != known.end()) {
            EXPECT_EQ(*move->ratio, spot->second) << "frame " << frame;
        }
    }
}

// The bar's single script, Stop in frame 1, keeps the bar from playing by itself; the root frame 1
// script moves it with load1.gotoAndStop(i) instead.
TEST(PianoLoadingScreen, ProgressBarStopsItselfInItsFirstFrame) {
    const swf::DefineSprite* bar = sprite(16);
    ASSERT_NE(bar, nullptr);
    auto frames = frames_of(bar->tags);
    ASSERT_FALSE(frames.empty());
    const swf::DoAction* script = nullptr;
    for (const swf::Tag* tag : frames[0]) {
        // If frame 1 held several DoAction tags, the last would be kept; the loop below then
        // requires every other frame to have none.
        if (tag->is<swf::DoAction>()) script = tag->get<swf::DoAction>();
    }
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(listing_of(script->actions), (std::vector<std::string>{"Stop", "End"}));
    // f is 0-based, so failure messages report f + 1 to give the 1-based frame.
    for (std::size_t f = 1; f < frames.size(); ++f) {
        for (const swf::Tag* tag : frames[f]) {
            EXPECT_FALSE(tag->is<swf::DoAction>()) << "a script in frame " << f + 1;
        }
    }
}

// Sprite 21 places drawing 17 in frame 1 and replaces it with 18, 19 and 20 at frames 4, 7 and 10.
// Each drawing therefore holds three frames, except 20, which holds frames 10 to 15.
TEST(PianoLoadingScreen, LoadingLabelCyclesThroughItsFourDrawings) {
    const swf::DefineSprite* label = sprite(21);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->frame_count, 15);
    auto frames = frames_of(label->tags);
    ASSERT_EQ(frames.size(), 15u);
    const std::map<int, std::vector<std::string>> changes = {
        {1, {"stream head2 0", "place 1 char 17 (0, 0)"}},
        {4, {"replace 1 char 18"}},
        {7, {"replace 1 char 19"}},
        {10, {"replace 1 char 20"}},
    };
    for (int frame = 1; frame <= 15; ++frame) {
        // Frames missing from the map must be empty; at() runs only after count() finds the key,
        // so it cannot throw.
        auto expected = changes.count(frame) ? changes.at(frame) : std::vector<std::string>{};
        EXPECT_EQ(frame_lines(frames[frame - 1]), expected) << "frame " << frame;
    }
}

// Sprite 5 has one frame holding character 1 at depth 3 and character 4 at depth 4, moved and
// scaled by about 0.65.
TEST(PianoLoadingScreen, CreditGroupHoldsLogoAndCreditLine) {
    const swf::DefineSprite* group = sprite(5);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->frame_count, 1);
    auto frames = frames_of(group->tags);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frame_lines(frames[0]),
              (std::vector<std::string>{"stream head2 0", "place 3 char 1 (0, 0)",
                                        "place 4 char 4 (139.7, 88.35) scale 0.65094"}));
}

// The only record is hit-state, so button 7 draws nothing but takes clicks over shape 6. Its one
// action fires on the over-down to over-up transition. It pushes a page address and the window
// name "_blank", then runs GetURL2 with no variables sent.
TEST(PianoLoadingScreen, CreditHotspotIsAnInvisibleButtonThatOpensTheMakersPage) {
    const swf::Tag* tag = definition(7);
    ASSERT_NE(tag, nullptr);
    const auto* button = tag->get<swf::DefineButton2>();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->track_as_menu);
    ASSERT_EQ(button->records.size(), 1u);
    const swf::ButtonRecord& hit = button->records[0];
    EXPECT_TRUE(hit.state_hit_test);
    EXPECT_FALSE(hit.state_up || hit.state_over || hit.state_down);
    EXPECT_EQ(hit.character, 6);
    EXPECT_EQ(hit.depth, 1);
    // Matrix and colour transform must equal value-initialised ones, so the hit area sits exactly
    // where the button is placed.
    EXPECT_EQ(hit.matrix, swf::Matrix{});
    EXPECT_EQ(hit.color_transform, swf::ColorTransform{});
    ASSERT_EQ(button->actions.size(), 1u);
    EXPECT_EQ(button->actions[0].conditions, swf::kOverDownToOverUp);
    auto lines = listing_of(button->actions[0].actions);
    ASSERT_EQ(lines.size(), 3u);
    // Only the start of the address and its pairing with "_blank" are checked here, not the whole
    // string.
    EXPECT_EQ(lines[0].rfind("Push \"http://", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(".example/\", \"_blank\""), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], "GetURL2 send none");
    EXPECT_EQ(lines[2], "End");
}

// Font 22 is a version 3 font with no glyphs and no layout, so the field is drawn in a device font
// named by the font. Field 23's bounds are in twips, with x listed before y: x -40 to 1000 is -2
// to 50 px, and y -40 to 280 is -2 to 14 px. A height of 240 twips is 12 px.
TEST(PianoLoadingScreen, PercentFieldShowsText1InTheDeviceFont) {
    const swf::Tag* font_tag = definition(22);
    ASSERT_NE(font_tag, nullptr);
    const auto* font = font_tag->get<swf::DefineFont>();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->version, 3);
    EXPECT_EQ(font->name, "\xE5\xAE\x8B\xE4\xBD\x93");  // 宋体
    EXPECT_TRUE(font->glyphs.empty());
    EXPECT_FALSE(font->layout);

    const swf::Tag* field_tag = definition(23);
    ASSERT_NE(field_tag, nullptr);
    const auto* field = field_tag->get<swf::DefineEditText>();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->bounds, (swf::Rect{-40, 1000, -40, 280}));
    EXPECT_TRUE(field->read_only);
    EXPECT_TRUE(field->no_select);
    // The loop takes copies of the flags, so a failure reports only "clear" and not which flag was
    // set; the flag has to be found by position.
    for (bool clear : {field->word_wrap, field->multiline, field->password, field->auto_size,
                       field->border, field->was_static, field->html, field->use_outlines}) {
        EXPECT_FALSE(clear);
    }
    EXPECT_FALSE(field->max_length);
    EXPECT_FALSE(field->font_class);
    EXPECT_EQ(field->font_id, std::optional<swf::CharacterId>(22));
    EXPECT_EQ(field->font_height, 240);
    EXPECT_EQ(field->text_color, std::optional<swf::Rgba>(swf::Rgba{0, 0, 0, 255}));
    // Layout must be present but value-initialised in every field.
    EXPECT_EQ(field->layout,
              std::optional<swf::DefineEditText::Layout>(swf::DefineEditText::Layout{}));
    // text1 is the variable the root frame 1 script fills with the percentage followed by "%".
    EXPECT_EQ(field->variable_name, "text1");
    EXPECT_EQ(field->initial_text, std::optional<std::string>("\r"));
}

}  // namespace
}  // namespace piano_test
