// The interpreter behind the Runtime: executes decoded actions, resolves variables, members and
// clip paths, converts values, and holds the global objects and the Key listeners. Built-in
// objects (builtins.cpp) and the public Runtime (runtime.cpp) work through this class.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/player/avm1/object.h"
#include "platform/player/avm1/runtime.h"
#include "platform/player/avm1/stage_host.h"
#include "platform/player/avm1/value.h"

namespace player::avm1 {

// Unwinds a run that must stop (too many actions, too deep); the message goes to the log.
struct ScriptAbort {
    std::string message;
};
// A script's throw, carried to the nearest Try or to the entry point.
struct ScriptThrow {
    Value value;
};

enum class KeyDirection : std::uint8_t { Down, Up };

class Interpreter {
  public:
    Interpreter(StageHost& host, std::uint8_t swf_version, RuntimeLimits limits);
    ~Interpreter();
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    StageHost& host() { return host_; }
    std::uint8_t swf_version() const { return swf_version_; }

    // ---- entry points: each is one run with its own action budget ----
    void run_actions(ClipHandle clip, std::span<const std::uint8_t> bytes);
    // Calls `object[name]` with `this` the object; false when it holds no function.
    bool call_member_if_function(const ObjectPtr& object, std::string_view name,
                                 std::span<const Value> args);
    // Calls onKeyDown / onKeyUp of the Key listeners; the host holds the key state.
    void key_event(KeyDirection direction);

    // ---- objects ----
    ObjectPtr new_object();  // a plain object with Object.prototype
    // Every object made goes through here, so the runtime can free cycles when it ends.
    void track(const ObjectPtr& object);
    ObjectPtr new_native_function(NativeFunction function);
    ObjectPtr new_array(std::span<const Value> elements);
    ObjectPtr clip_object(ClipHandle clip);  // made on first use
    ObjectPtr find_clip_object(ClipHandle clip) const;
    void detach_clip(ClipHandle clip);
    const ObjectPtr& global() const { return global_; }
    const ObjectPtr& object_prototype() const { return object_prototype_; }
    const ObjectPtr& movie_clip_prototype() const { return movie_clip_prototype_; }
    const ObjectPtr& function_prototype() const { return function_prototype_; }

    // ---- members ----
    Value get_member(const Value& target, std::string_view name);
    Value get_member(const ObjectPtr& object, std::string_view name);
    void set_member(const ObjectPtr& object, std::string_view name, Value value);
    bool has_member(const ObjectPtr& object, std::string_view name);

    // ---- calls ----
    Value call(const Value& function, const Value& this_value, std::span<const Value> args);
    Value construct(const Value& constructor, std::span<const Value> args);

    // ---- conversions ----
    double to_number(const Value& value);
    std::string to_string(const Value& value);
    bool to_boolean(const Value& value) const;
    Value to_primitive(const Value& value, bool prefer_string);
    std::string type_of(const Value& value) const;
    bool instance_of(const Value& value, const Value& constructor);
    bool loose_equals(const Value& a, const Value& b);
    static bool strict_equals(const Value& a, const Value& b);
    // Less2: true, false or undefined (a NaN took part).
    Value less_than(const Value& a, const Value& b);

    // ---- clips and paths ----
    // "_level0.qing.a" for a clip.
    std::string clip_dot_path(ClipHandle clip);
    // "/qing/a" ("/" for the root), as _target gives it.
    std::string clip_slash_path(ClipHandle clip);
    // A target path ("/a/b", "a/b", "../x", "_root.qing.a", "this", "") seen from `base`;
    // kNoClip when some part does not exist.
    ClipHandle resolve_target(ClipHandle base, std::string_view path);
    // A clip handle held by a value (a live clip object), or kNoClip.
    ClipHandle clip_of(const Value& value) const;
    // Frame numbers and labels as the go-to actions and methods take them.
    void goto_frame_value(ClipHandle clip, const Value& frame, bool play);
    // The value of a variable path ("text1", "_root.text1", "/:text1", "qing.a:x") from a
    // clip's timeline; std::nullopt when it does not exist.
    std::optional<Value> read_variable_path(ClipHandle clip, std::string_view path);
    // The same as text, converted within a run of its own (a toString may run script code).
    std::optional<std::string> read_variable_text(ClipHandle clip, std::string_view path);

    // ---- the Key object (the key state itself is the host's) ----
    std::vector<ObjectPtr>& key_listeners() { return key_listeners_; }

    // ---- diagnostics ----
    void log(std::string_view message) { host_.log(message); }
    std::uint64_t actions_run() const { return actions_run_; }
    std::uint64_t milliseconds_since_start() const;
    // A pseudo-random 32-bit number (random(), Math.random()); the sequence is per runtime.
    std::uint32_t next_random();
    // Drops a value that refers to a clip no longer on the stage: it reads as undefined.
    static Value live(Value value);
    // Longest string a script may build; longer results stop the run.
    static constexpr std::size_t kMaxStringBytes = 16 << 20;

  private:
    struct Frame;
    struct Completion;

    // Runs `body` as one entry point: budget reset, aborts and uncaught throws logged.
    template <class Body>
    void guarded(std::string_view what, Body&& body);

    Value call_script(const ObjectPtr& function, const Value& this_value,
                      std::span<const Value> args);
    Completion run_range(Frame& frame, std::size_t begin, std::size_t end);
    void count_action();
    void step(Frame& frame, std::size_t& pc, std::size_t begin, std::size_t end,
              std::optional<Completion>& exit);

    // Variables as the scope chain sees them.
    Value get_variable(Frame& frame, std::string_view name);
    void set_variable(Frame& frame, std::string_view name, Value value);
    void define_local(Frame& frame, std::string_view name, Value value);
    std::optional<Value> lookup_scope(Frame& frame, std::string_view name);
    bool delete_variable(Frame& frame, std::string_view name);
    Value special_clip_property(ClipHandle clip, std::string_view name, bool& found);
    bool set_clip_property(ClipHandle clip, std::string_view name, const Value& value);
    Value get_property_action(ClipHandle clip, int index);
    void set_property_action(ClipHandle clip, int index, const Value& value);
    ObjectPtr make_function(Frame& frame, std::size_t index);
    ClipHandle frame_target(Frame& frame);

    StageHost& host_;
    std::uint8_t swf_version_;
    RuntimeLimits limits_;

    ObjectPtr global_;
    ObjectPtr object_prototype_;
    ObjectPtr function_prototype_;
    ObjectPtr movie_clip_prototype_;
    ObjectPtr array_prototype_;
    std::unordered_map<ClipHandle, ObjectPtr> clips_;
    std::vector<std::weak_ptr<Object>> every_object_;  // to break reference cycles at the end
    std::size_t prune_at_ = 4096;                      // when to drop entries of freed objects

    std::vector<ObjectPtr> key_listeners_;

    std::size_t depth_ = 0;
    std::size_t entry_depth_ = 0;
    std::uint64_t random_state_ = 0x9E3779B97F4A7C15ull;
    std::size_t run_actions_count_ = 0;
    std::uint64_t actions_run_ = 0;
    std::int64_t start_ms_ = 0;

    friend void install_builtin_objects(Interpreter& interpreter, const ObjectPtr& global);
};

// builtins.cpp: Object, Function.prototype, Array, MovieClip.prototype, Key, Math and the
// global functions.
void install_builtin_objects(Interpreter& interpreter, const ObjectPtr& global);

}  // namespace player::avm1
