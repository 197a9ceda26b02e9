// The display side as the AVM1 runtime sees it: the clip tree, display properties, timelines,
// load progress and the outside world (URLs, trace output, diagnostics). The player core
// implements it; the runtime never touches display objects any other way.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/swf/avm1/actions.h"

namespace player::avm1 {

// A movie clip instance (the root timeline included) or a button, named by the core. Handles
// are never reused while the runtime lives, so a stale handle can never reach a newer clip.
using ClipHandle = std::uint32_t;
inline constexpr ClipHandle kNoClip = 0;

// Display properties in the numbering GetProperty and SetProperty use.
enum class ClipProperty : std::uint8_t {
    X = 0,              // px in the parent's space
    Y = 1,              // px
    XScale = 2,         // percent
    YScale = 3,         // percent
    CurrentFrame = 4,   // read only, from 1
    TotalFrames = 5,    // read only
    Alpha = 6,          // percent
    Visible = 7,        // 0 or 1
    Width = 8,          // px of the bounds in the parent's space
    Height = 9,         // px
    Rotation = 10,      // degrees
    Target = 11,        // read only, a slash path; answered by the runtime
    FramesLoaded = 12,  // read only
    Name = 13,          // instance name; answered by the runtime
    DropTarget = 14,
    Url = 15,
    HighQuality = 16,
    FocusRect = 17,
    SoundBufTime = 18,
    Quality = 19,
    XMouse = 20,
    YMouse = 21,
};

class StageHost {
  public:
    virtual ~StageHost() = default;

    // ---- the clip tree ----
    // The root timeline (_root, _level0).
    virtual ClipHandle root() = 0;
    // The clip that holds `clip`; kNoClip for the root.
    virtual ClipHandle parent(ClipHandle clip) = 0;
    // The child placed with instance name `name`, or kNoClip. Names compare exactly (SWF 7+
    // identifiers are case-sensitive). When several children share a name, the lowest depth.
    virtual ClipHandle child_by_name(ClipHandle parent, std::string_view name) = 0;
    // Whether the handle names a button: an object with Button.prototype, no timeline.
    virtual bool is_button(ClipHandle) { return false; }
    // The instance name given at placement ("" for the root and unnamed clips).
    virtual std::string instance_name(ClipHandle clip) = 0;
    // The names the clip's character is exported under (its linkage names), which
    // Object.registerClass gives classes to; none for the root and characters not exported.
    virtual std::vector<std::string> export_names(ClipHandle) { return {}; }

    // ---- clips scripts make and remove ----
    // Script depths: 0 and up hold what scripts make; the timeline's own depths lie below 0.
    // attachMovie: a new instance of the sprite exported as `export_name`, named `name`, at
    // `depth` in `parent`, replacing what was there; its first frame is entered and its load
    // event queued. kNoClip when no sprite has that name or the depth is out of reach.
    virtual ClipHandle attach_movie(ClipHandle /*parent*/, std::string_view /*export_name*/,
                                    std::string_view /*name*/, double /*depth*/) {
        return kNoClip;
    }
    // removeMovieClip: removes a clip at a script depth (timeline clips stay); whether it did.
    virtual bool remove_clip(ClipHandle /*clip*/) { return false; }

    // ---- display properties ----
    // Numeric display properties: X, Y, XScale, YScale, Alpha, Visible, Width, Height,
    // Rotation, XMouse, YMouse (others are answered by the runtime and never asked for).
    virtual double get_property(ClipHandle clip, ClipProperty property) = 0;
    // X, Y, XScale, YScale, Alpha, Visible, Width, Height, Rotation; the value is finite.
    virtual void set_property(ClipHandle clip, ClipProperty property, double value) = 0;

    // ---- timeline ----
    virtual void play(ClipHandle clip) = 0;
    virtual void stop(ClipHandle clip) = 0;
    // Goes to `frame` (from 1; the runtime clamps to 1..total_frames) and then plays or stops.
    // Runs at once: display changes up to that frame are applied before the call returns, so a
    // script can reach the children the frame places. A go-to to the frame already shown
    // changes nothing but the playing state.
    virtual void goto_frame(ClipHandle clip, std::uint32_t frame, bool play) = 0;
    // The same to a frame label; returns false (and does nothing) when the label is unknown.
    virtual bool goto_label(ClipHandle clip, std::string_view label, bool play) = 0;
    virtual std::uint32_t current_frame(ClipHandle clip) = 0;
    virtual std::uint32_t total_frames(ClipHandle clip) = 0;
    virtual std::uint32_t frames_loaded(ClipHandle clip) = 0;
    // Bytes of the movie file received so far and in all (the root's file for every clip).
    virtual std::uint64_t bytes_loaded(ClipHandle clip) = 0;
    virtual std::uint64_t bytes_total(ClipHandle clip) = 0;

    // ---- the keyboard ----
    // The host owns the keyboard state; Key.isDown, Key.getCode and Key.getAscii ask it.
    // Whether the key with this code is held.
    virtual bool is_key_down(int key_code) = 0;
    // The key code and character code of the last key that went down or up.
    virtual int last_key_code() = 0;
    virtual int last_ascii() = 0;

    // ---- sound ----
    // StopSounds: every sound the movie started falls silent.
    virtual void stop_sounds() = 0;

    // ---- the outside world ----
    // GetURL and GetURL2: open `url` in the browser window `target` ("_blank", "" for the
    // movie's own window, "_level0"...). `target_is_clip` is GetURL2's load-target flag.
    virtual void open_url(std::string_view url, std::string_view target,
                          swf::avm1::SendVarsMethod method, bool target_is_clip) = 0;
    // Output of the trace action, one call per trace.
    virtual void trace(std::string_view message) = 0;
    // The runtime's own diagnostics: scripts stopped for running too long or recursing too
    // deep, action bytes that do not decode, calls of things that are not functions.
    virtual void log(std::string_view message) = 0;
};

}  // namespace player::avm1
