// The AVM1 runtime: runs frame scripts and button actions, keeps every clip's script object
// (its timeline variables and handler properties such as onPress), the Key object and its
// listeners. The player core drives it through the calls below and answers it through the
// StageHost. Single-threaded: every call happens on the player's script thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/player/avm1/stage_host.h"

namespace player::avm1 {

struct RuntimeLimits {
    // A run (one frame script, one handler call or one key event with all its listeners) that
    // takes longer than this many seconds is stopped, with one message on the host's log.
    // The movie's ScriptLimits tag may change it.
    double max_seconds = 15;
    // Nested function calls deeper than this stop the run, with a message on the log.
    std::size_t max_call_depth = 256;
    // A run is also stopped after this many actions; 0 for no such limit. For tests and
    // fuzzing, whose runs must end quickly whatever the machine's speed.
    std::size_t max_actions = 0;
    // Objects made between two collections of the unreachable ones. 0: as many as survived the
    // last collection, at least 4096, so that collecting costs a bounded share of the work.
    // Tests set a small number to collect at nearly every point where a collection may run.
    std::size_t collection_interval = 0;
};

class Runtime {
  public:
    // `swf_version` selects the conversion rules (7 and later: undefined reads "undefined").
    explicit Runtime(StageHost& host, std::uint8_t swf_version = 8, RuntimeLimits limits = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // ---- clip objects ----
    // A clip gets its script object when the runtime first meets it through the host.
    // Drops the clip's object with its variables and handlers, and removes it from the Key
    // listeners. References that scripts still hold to it find it gone (undefined).
    void detach_clip(ClipHandle clip);

    // ---- running scripts ----
    // Runs action bytes (a DoAction body, a button condition's actions) with `clip` as the
    // target and `this`. Bytes that do not decode run nothing; the decoder's error is logged.
    void run_actions(ClipHandle clip, std::span<const std::uint8_t> actions);
    // Calls the function held in property `name` of the clip's object (onPress, onRelease,
    // onReleaseOutside...) with `this` the clip and no arguments. Returns whether there was a
    // function to call.
    bool call_handler(ClipHandle clip, std::string_view name);
    // Whether property `name` of the clip's object holds a function.
    bool has_handler(ClipHandle clip, std::string_view name) const;
    // Whether Object.registerClass gave a class to the name the clip's character is exported
    // under; construct_clip makes the clip an instance of it and runs its constructor.
    bool has_class(ClipHandle clip);
    void construct_clip(ClipHandle clip);

    // ---- the Key object ----
    // A key went down / up: calls onKeyDown / onKeyUp of every listener added with
    // Key.addListener, in the order they were added. The host has already recorded the key
    // (StageHost::is_key_down, last_key_code, last_ascii), which is what the listeners see.
    void key_down();
    void key_up();

    // ---- the Mouse object ----
    // Calls `handler` (onMouseDown, onMouseUp, onMouseMove) of every listener added with
    // Mouse.addListener, in the order they were added.
    void mouse_event(std::string_view handler);

    // ---- variables for the display side ----
    // The variable `path` as a string, seen from `clip`: "text1", "_root.text1", "/:text1" and
    // "qing.a:x" forms resolve as the bound variable of a text field does. std::nullopt when
    // the variable does not exist.
    std::optional<std::string> variable_as_string(ClipHandle clip, std::string_view path);

    // The movie's ScriptLimits: the deepest recursion and the longest run in seconds.
    void set_script_limits(std::size_t max_call_depth, double max_seconds);

    // Number of actions run since the runtime was made (for tests and benchmarks).
    std::uint64_t actions_run() const;
    // Script objects on the heap, reachable or awaiting collection (for tests and benchmarks of
    // memory use).
    std::size_t script_objects() const;
    // Frees the objects scripts can no longer reach now instead of when enough were made; a
    // call made while a script runs (from a host callback) does nothing.
    void collect_garbage();

  private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace player::avm1
