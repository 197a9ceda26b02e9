// One entry of the display list: a placed character, and for sprites (and the root) their own
// timeline position and children. Instances are owned by their parent's child map and carry a
// serial number that stays unique for the player's lifetime, so scripts can hold a handle to a
// clip that may be removed under them.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/player/core/timeline.h"
#include "platform/player/scene/scene.h"
#include "platform/swf/clip_actions.h"
#include "platform/swf/types.h"

namespace player {

enum class InstanceKind : std::uint8_t { Shape, MorphShape, Text, EditText, Button, Sprite };

// The look a button shows; hit-test records only ever take the pointer.
enum class ButtonState : std::uint8_t { Up, Over, Down };

using InstanceId = std::uint64_t;  // 0 is never an instance

struct Instance {
    InstanceKind kind = InstanceKind::Shape;
    InstanceId id = 0;
    swf::CharacterId character = 0;  // 0 for the root
    swf::Depth depth = 0;
    Instance* parent = nullptr;

    Affine matrix;     // in the parent's space
    ColorXform color;  // applied over the parent's
    std::uint16_t ratio = 0;
    std::string name;
    swf::Depth clip_depth = 0;  // > 0: this instance masks the depths above it up to clip_depth
    bool visible = true;
    bool placed_by_timeline = true;  // false once a script has moved it (_x, _y, ...)

    // Sprites and the root.
    std::shared_ptr<const Timeline> timeline;
    std::uint16_t current_frame = 0;  // 1-based; 0 before the first frame is entered
    bool playing = true;
    std::uint64_t created_in_tick = 0;  // a clip does not advance in the tick that made it
    std::map<swf::Depth, std::unique_ptr<Instance>> children;
    // onClipEvent handlers given at placement; null when there are none.
    std::shared_ptr<const std::vector<swf::ClipActionRecord>> clip_actions;

    // Buttons.
    ButtonState button_state = ButtonState::Up;

    bool is_clip() const { return kind == InstanceKind::Sprite; }
    // Whether an onClipEvent handler given at placement answers any of the events in `flags`.
    bool has_clip_action(std::uint32_t flags) const {
        if (!clip_actions) return false;
        for (const swf::ClipActionRecord& record : *clip_actions) {
            if (record.events & flags) return true;
        }
        return false;
    }

    Instance* child_at(swf::Depth d) const {
        auto it = children.find(d);
        return it == children.end() ? nullptr : it->second.get();
    }

    // The first child whose instance name equals `wanted`, ignoring case as scripts do.
    Instance* child_named(std::string_view wanted) const;

    // Path in dot syntax from the root ("_level0.qing.a"), for log lines.
    std::string path() const;
};

}  // namespace player
