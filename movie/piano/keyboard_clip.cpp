// Key clips and the keyboard clip built from the key table.
#include "movie/piano/keyboard_clip.h"

#include <algorithm>

#include "movie/piano/key_drawing.h"

namespace piano {

namespace {

// Inside each key clip, the current look's drawing sits at this one depth. Replacing at that depth
// swaps the up drawing for the down drawing.
constexpr swf::Depth kKeyDrawingDepth = 1;
// Frame 1 places the up look, frame 2 keeps it, frame 3 shows the down look and frame 4 restores
// the up look.
constexpr int kKeyClipFrames = 4;
constexpr int kPressedFrame = 3;

// Each look step covers a single frame, and its matrix places the drawing at the look's offset
// inside the clip.
TimelineStep look_step(int frame, StepAction action, const KeyLook& look) {
    TimelineStep step;
    step.frame = step.last_frame = frame;
    step.action = action;
    step.depth = kKeyDrawingDepth;
    step.character = look.drawing;
    step.matrix = placement_matrix(look.offset.x, look.offset.y);
    return step;
}

}  // namespace

base::Result<swf::DefineSprite> key_clip(const Key& key) {
    TimelineContent content;
    content.layout.frame_count = kKeyClipFrames;
    content.layout.steps = {look_step(1, StepAction::Place, key.up),
                            look_step(kPressedFrame, StepAction::Replace, key.down),
                            look_step(4, StepAction::Replace, key.up)};
    // Entering the pressed frame starts the note once, with no sync, loop or envelope.
    content.extra_tags[kPressedFrame].emplace_back(swf::StartSound{key.sound, {}});
    swf::DefineSprite sprite;
    sprite.id = key.clip;
    sprite.frame_count = kKeyClipFrames;
    sprite.tags = TRY(timeline_tags(content));
    return sprite;
}

// Merges the body's own placements with one placement per key. Each key clip is named by its
// letter and scaled by the style's key scale.
base::Result<swf::DefineSprite> keyboard_clip(swf::CharacterId id, const TimelineLayout& body,
                                              const Keyboard& keyboard) {
    TimelineContent content;
    content.layout = body;
    for (const TimelineStep& step : body.steps) {
        // Every body step must be a Place in frame 1, because the key placements are added
        // alongside them into that one frame.
        if (step.frame != 1 || step.action != StepAction::Place) {
            return base::Error{"the keyboard clip only places characters in its one frame"};
        }
    }
    for (const Key& key : keyboard.keys) {
        TimelineStep step;
        step.depth = key.depth;
        step.character = key.clip;
        step.matrix = placement_matrix(key.position.x, key.position.y, keyboard.style.scale_x,
                                       keyboard.style.scale_y);
        step.name = std::string(1, key.letter);
        content.layout.steps.push_back(std::move(step));
    }
    // The steps are sorted by depth so they come out in depth order. The stable sort keeps the
    // insertion order among equal depths, and any duplicates end up next to each other for the
    // check below.
    std::stable_sort(
        content.layout.steps.begin(), content.layout.steps.end(),
        [](const TimelineStep& a, const TimelineStep& b) { return a.depth < b.depth; });
    for (std::size_t i = 1; i < content.layout.steps.size(); ++i) {
        if (content.layout.steps[i].depth == content.layout.steps[i - 1].depth) {
            return base::Error{"the keyboard clip places two characters at depth " +
                               std::to_string(content.layout.steps[i].depth)};
        }
    }
    swf::DefineSprite sprite;
    sprite.id = id;
    // The keyboard clip takes its frame count from the body layout.
    sprite.frame_count = static_cast<std::uint16_t>(content.layout.frame_count);
    sprite.tags = TRY(timeline_tags(content));
    return sprite;
}

// For each key, the tags come out as the up drawing, the down drawing and then the clip, so both
// drawings are defined before the clip that places them.
base::Result<std::vector<swf::Tag>> key_characters(const Keyboard& keyboard) {
    std::vector<swf::Tag> tags;
    for (const Key& key : keyboard.keys) {
        tags.emplace_back(TRY(key_drawing(key, Look::Up, keyboard)));
        tags.emplace_back(TRY(key_drawing(key, Look::Down, keyboard)));
        tags.emplace_back(TRY(key_clip(key)));
    }
    return tags;
}

}  // namespace piano
