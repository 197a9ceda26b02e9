// What the stage needs from a script runtime: run action blocks, deliver key and mouse events to
// the handlers scripts installed, and read the variables edit texts show. The AVM1 glue
// implements it; a player without scripts simply has none.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/player/core/instance.h"
#include "platform/swf/clip_actions.h"

namespace player {

// Clip event handlers the stage asks about and calls: methods such as onPress and
// onEnterFrame.
enum class ClipEvent : std::uint8_t {
    Press,
    Release,
    ReleaseOutside,
    EnterFrame,
    Load,
    MouseDown,
    MouseUp,
    MouseMove,
    KeyDown,  // only onClipEvent(keyDown) handlers: the methods are the Key listeners' business
    KeyUp,
    Unload,  // the clip has left the display list; it answers scripts until its handlers ran
    RollOver,
    RollOut,
    DragOver,
    DragOut,
    // The clip was just made: its class's constructor runs (a constructor registered for the
    // name its character is exported under).
    Construct,
};

// The onClipEvent flag that selects a clip action record's handlers for `event`.
constexpr std::uint32_t clip_event_flag(ClipEvent event) {
    switch (event) {
        case ClipEvent::Press:
            return swf::kClipEventPress;
        case ClipEvent::Release:
            return swf::kClipEventRelease;
        case ClipEvent::ReleaseOutside:
            return swf::kClipEventReleaseOutside;
        case ClipEvent::EnterFrame:
            return swf::kClipEventEnterFrame;
        case ClipEvent::Load:
            return swf::kClipEventLoad;
        case ClipEvent::MouseDown:
            return swf::kClipEventMouseDown;
        case ClipEvent::MouseUp:
            return swf::kClipEventMouseUp;
        case ClipEvent::MouseMove:
            return swf::kClipEventMouseMove;
        case ClipEvent::KeyDown:
            return swf::kClipEventKeyDown;
        case ClipEvent::KeyUp:
            return swf::kClipEventKeyUp;
        case ClipEvent::Unload:
            return swf::kClipEventUnload;
        case ClipEvent::RollOver:
            return swf::kClipEventRollOver;
        case ClipEvent::RollOut:
            return swf::kClipEventRollOut;
        case ClipEvent::DragOver:
            return swf::kClipEventDragOver;
        case ClipEvent::DragOut:
            return swf::kClipEventDragOut;
        case ClipEvent::Construct:
            return swf::kClipEventConstruct;
    }
    return 0;
}

class ScriptEngine {
  public:
    virtual ~ScriptEngine() = default;

    // Runs one action block (a frame's DoAction, a button's actions) with `clip` as the timeline
    // that `this` and unqualified names refer to.
    virtual void run_actions(Instance& clip, std::span<const std::uint8_t> actions) = 0;

    // Calls onKeyDown / onKeyUp of every Key listener. The stage holds the keyboard state
    // (held keys, the last key and character codes); scripts ask it.
    virtual void key_down() = 0;
    virtual void key_up() = 0;

    // Whether the clip has a handler for the event (an own property or an inherited one).
    virtual bool has_handler(Instance& clip, ClipEvent event) = 0;
    // Calls the clip's handler with `this` the clip; nothing happens when there is none.
    virtual void call_handler(Instance& clip, ClipEvent event) = 0;

    // The text of variable `name` (a plain name or a path like "_root.x") as seen from
    // `timeline`, or nullopt when it is not defined.
    virtual std::optional<std::string> variable_text(Instance& timeline, std::string_view name) = 0;

    // Calls onMouseDown / onMouseUp / onMouseMove of every listener added with
    // Mouse.addListener.
    virtual void mouse_listeners(ClipEvent event) = 0;

    // The movie's ScriptLimits: the deepest recursion and the longest run in seconds.
    virtual void set_script_limits(int max_recursion_depth, int timeout_seconds) = 0;

    // The instance is leaving the display list; handles to it must stop resolving.
    virtual void instance_removed(Instance& instance) = 0;
};

}  // namespace player
