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

#include "platform/player/avm1/heap.h"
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
    void set_limits(std::size_t max_call_depth, double max_seconds) {
        limits_.max_call_depth = max_call_depth;
        limits_.max_seconds = max_seconds;
    }
    std::uint8_t swf_version() const { return swf_version_; }
    // The texts that read as numbers in this movie's version.
    NumberForms number_forms() const { return number_forms_of_version(swf_version_); }

    // ---- entry points: each is one run with its own action budget ----
    void run_actions(ClipHandle clip, std::span<const std::uint8_t> bytes);
    // Calls `object[name]` with `this` the object; false when it holds no function.
    bool call_member_if_function(const ObjectPtr& object, std::string_view name,
                                 std::span<const Value> args);
    // Calls onKeyDown / onKeyUp of the Key listeners; the host holds the key state.
    void key_event(KeyDirection direction);
    // Calls `handler` (onMouseDown, onMouseUp, onMouseMove) of the Mouse listeners.
    void mouse_event(std::string_view handler);

    // ---- objects ----
    // Every object is made here, on the heap; it lives while the roots reach it.
    ObjectPtr new_object();  // a plain object with Object.prototype
    ObjectPtr new_object(ObjectPtr prototype);
    ObjectPtr new_native_function(NativeFunction function);
    ObjectPtr new_array(std::span<const Value> elements);
    // A String, Number or Boolean object holding `primitive`, as new String(...) makes.
    ObjectPtr box(const Value& primitive);
    ObjectPtr clip_object(ClipHandle clip);  // made on first use
    // Object.registerClass: clips whose character is exported as `name` become instances of
    // `constructor`; a value that is no function removes the name's class.
    void register_class(std::string_view name, const Value& constructor);
    // The constructor registered for one of the clip's export names, or null.
    ObjectPtr class_of_clip(ClipHandle clip);
    // A clip just placed becomes an instance of its registered class: its prototype is the
    // class's, and the constructor runs with the clip as `this`. Nothing without a class.
    void construct_clip(ClipHandle clip);
    // The same within the running script (attachMovie): aborts and throws go to the caller.
    void make_instance_of_class(ClipHandle clip);
    ObjectPtr find_clip_object(ClipHandle clip) const;
    void detach_clip(ClipHandle clip);
    const ObjectPtr& global() const { return global_; }
    const ObjectPtr& object_prototype() const { return object_prototype_; }
    const ObjectPtr& movie_clip_prototype() const { return movie_clip_prototype_; }
    const ObjectPtr& button_prototype() const { return button_prototype_; }
    const ObjectPtr& function_prototype() const { return function_prototype_; }
    const ObjectPtr& array_prototype() const { return array_prototype_; }
    // String.prototype, Number.prototype or Boolean.prototype for such a value; null otherwise.
    const ObjectPtr& prototype_of_primitive(const Value& value) const;
    // Whether names compare without regard to case (SWF 6 and older movies).
    bool fold_case() const { return fold_case_; }

    // ---- members ----
    Value get_member(const Value& target, std::string_view name);
    Value get_member(const ObjectPtr& object, std::string_view name);
    void set_member(const ObjectPtr& object, std::string_view name, Value value);
    bool has_member(const ObjectPtr& object, std::string_view name);
    // The member's value when the object, its clip or its prototype chain has it (no
    // __resolve); std::nullopt otherwise.
    std::optional<Value> find_member(const ObjectPtr& object, std::string_view name);
    // Removes an own property unless it is DontDelete; whether it was removed.
    bool delete_member(const ObjectPtr& object, std::string_view name);
    // The names for-in lists, in the order it lists them: own properties newest first, then
    // each prototype's, hidden (DontEnum) and shadowed names left out.
    std::vector<std::string> enumerable_names(const ObjectPtr& object);
    // Sets an array's length; elements at and beyond it go.
    void set_array_length(const ObjectPtr& array, double length);

    // ---- calls ----
    // Calls from C++ code (built-ins, conversions, getters and setters): no collection runs
    // until they return, so what the caller holds stays valid.
    Value call(const Value& function, const Value& this_value, std::span<const Value> args);
    Value construct(const Value& constructor, std::span<const Value> args);

    // ---- conversions ----
    double to_number(const Value& value);
    std::string to_string(const Value& value);
    // The same, moving a string out instead of copying it.
    std::string to_string(Value&& value);
    bool to_boolean(const Value& value) const;
    Value to_primitive(const Value& value, bool prefer_string);
    std::string type_of(const Value& value) const;
    bool instance_of(const Value& value, const Value& constructor);
    bool loose_equals(const Value& a, const Value& b);
    static bool strict_equals(const Value& a, const Value& b);
    // Less2: true, false or undefined (a NaN took part). `swapped` compares right < left
    // (Greater), still converting the left operand first.
    Value less_than(const Value& left, const Value& right, bool swapped = false);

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
    std::vector<ObjectPtr>& mouse_listeners() { return mouse_listeners_; }

    // ---- memory ----
    // Between runs: frees every object the roots (the global object, clips, listeners,
    // built-in prototypes) no longer reach, cycles included. Does nothing during a run.
    void collect_garbage();
    // Objects on the heap (reachable or not yet swept); for tests and benchmarks.
    std::size_t heap_objects() const { return heap_.size(); }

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
    // Most elements an array built at once may hold (split, concat, InitArray...); more stop
    // the run instead of exhausting memory.
    static constexpr std::size_t kMaxArrayElements = 1 << 20;
    // A string result, refused when it grows beyond kMaxStringBytes.
    static Value checked_string(std::string text);

  private:
    struct Frame;
    struct Completion;

    // Who asks for a call, which decides whether a collection may run while it runs.
    enum class Caller : std::uint8_t {
        // C++ code that may hold objects the roots do not show: the call is pinned.
        Native,
        // A call or new action, or an entry point: the callee's frame holds the function, `this`
        // and the arguments, and the caller uses none of them once the call returns.
        Action,
    };
    Value call(const Value& function, const Value& this_value, std::span<const Value> args,
               Caller caller);
    Value construct(const Value& constructor, std::span<const Value> args, Caller caller);

    // ---- the collector (collector.cpp) ----
    // Marks from the roots and the live frames, then sweeps the heap.
    void collect();
    // Plans the next collection from the objects that survived this one.
    void schedule_collection();
    // Counts a new object; a collection falls due when enough were made.
    void count_allocation();
    // Keeps collections out while C++ code up the stack holds objects (see pinned_).
    class Pin;

    // Runs `body` as one entry point: budget reset, aborts and uncaught throws logged.
    template <class Body>
    void guarded(std::string_view what, Body&& body);
    // Calls `handler` of each listener present when the event came.
    void notify_listeners(const std::vector<ObjectPtr>& listeners, std::string_view handler);

    // The value of `name` found on `start` or its prototype chain (a getter called with
    // `this_value`); std::nullopt when no object on the chain has it.
    std::optional<Value> lookup_chain(const ObjectPtr& start, std::string_view name,
                                      const Value& this_value);

    Value call_script(const ObjectPtr& function, const Value& this_value,
                      std::span<const Value> args, ObjectPtr home);
    // `super` for the running function.
    Value make_super(const Frame& frame);
    // Calls `function` found as `name` on `target`'s prototype chain, telling the callee the
    // object it was found on (what its `super` starts from).
    Value call_found_method(const Value& function, const Value& target, std::string_view name,
                            const Value& this_value, std::span<const Value> args, Caller caller);

    // ---- the action loop (interpreter.cpp) ----
    struct Step;
    Completion run_range(Frame& frame, std::size_t begin, std::size_t end);
    void count_action();
    // A safe point, taken every few thousand actions or sooner when a collection is due:
    // collects when one is due and nothing is pinned, stops the run when it has passed its time
    // or action limit, then plans the next check.
    void check_limits();
    void schedule_limit_check();
    // Runs the record at `pc` through its action_* handler.
    void step(Frame& frame, std::size_t& pc, std::size_t begin, std::size_t end,
              std::optional<Completion>& exit);
    // The argument list a call action takes: a count, then that many values.
    std::vector<Value> pop_arguments(Frame& frame);
    // Where a target path starts: the frame's current target, or the timeline its code
    // belongs to (SetTarget2).
    enum class PathBase : std::uint8_t { CurrentTarget, OriginalTarget };
    // The clip a target operand names: a clip object, or a path seen from `base` ("" is the
    // base itself); kNoClip when there is no such clip.
    ClipHandle target_clip_of(Frame& frame, const Value& target, PathBase base);

    // ---- actions: timeline and the movie's host (actions_timeline.cpp) ----
    void action_next_or_previous_frame(Step& step);
    void action_play(Step& step);
    void action_stop(Step& step);
    void action_toggle_quality(Step& step);
    void action_stop_sounds(Step& step);
    void action_goto_frame(Step& step);
    void action_goto_label(Step& step);
    void action_goto_frame2(Step& step);
    void action_wait_for_frame(Step& step);
    void action_set_target(Step& step);
    void action_set_target2(Step& step);
    void action_get_url(Step& step);
    void action_get_url2(Step& step);
    void action_call(Step& step);
    void action_trace(Step& step);
    void action_get_time(Step& step);
    void action_random_number(Step& step);
    void action_clone_sprite(Step& step);
    void action_remove_sprite(Step& step);
    void action_start_drag(Step& step);
    void action_end_drag(Step& step);

    // ---- actions: values and arithmetic (actions_values.cpp) ----
    void action_add(Step& step);
    void action_subtract(Step& step);
    void action_multiply(Step& step);
    void action_divide(Step& step);
    void action_modulo(Step& step);
    void action_equals(Step& step);
    void action_less(Step& step);
    void action_and(Step& step);
    void action_or(Step& step);
    void action_not(Step& step);
    void action_to_integer(Step& step);
    void action_string_compare(Step& step);  // StringEquals, StringLess, StringGreater
    void action_string_add(Step& step);
    void action_string_length(Step& step);   // and MBStringLength
    void action_string_extract(Step& step);  // and MBStringExtract
    void action_char_to_ascii(Step& step);   // and MBCharToAscii
    void action_ascii_to_char(Step& step);   // and MBAsciiToChar
    void action_add2(Step& step);
    void action_less2(Step& step);
    void action_greater(Step& step);
    void action_equals2(Step& step);
    void action_strict_equals(Step& step);
    void action_to_number(Step& step);
    void action_to_string(Step& step);
    void action_increment(Step& step);
    void action_decrement(Step& step);
    void action_bit_and(Step& step);
    void action_bit_or(Step& step);
    void action_bit_xor(Step& step);
    void action_bit_left_shift(Step& step);
    void action_bit_right_shift(Step& step);
    void action_bit_unsigned_right_shift(Step& step);
    void action_type_of(Step& step);

    // ---- actions: stack, registers and constants (actions_stack.cpp) ----
    void action_push(Step& step);
    void action_pop(Step& step);
    void action_push_duplicate(Step& step);
    void action_stack_swap(Step& step);
    void action_store_register(Step& step);
    void action_constant_pool(Step& step);

    // ---- actions: variables and objects (actions_objects.cpp) ----
    void action_get_variable(Step& step);
    void action_set_variable(Step& step);
    void action_define_local(Step& step);
    void action_define_local2(Step& step);
    void action_delete(Step& step);
    void action_delete2(Step& step);
    void action_get_property(Step& step);
    void action_set_property(Step& step);
    void action_target_path(Step& step);
    void action_get_member(Step& step);
    void action_set_member(Step& step);
    void action_call_function(Step& step);
    void action_call_method(Step& step);
    void action_new_object(Step& step);
    void action_new_method(Step& step);
    void action_init_object(Step& step);
    void action_init_array(Step& step);
    void action_instance_of(Step& step);
    void action_cast_op(Step& step);
    void action_implements_op(Step& step);
    void action_extends(Step& step);
    void action_enumerate(Step& step);  // and Enumerate2

    // ---- actions: control flow (actions_control.cpp) ----
    void action_end(Step& step);
    void action_jump_or_if(Step& step);
    void action_define_function(Step& step);  // and DefineFunction2
    void action_return(Step& step);
    void action_with(Step& step);
    void action_try(Step& step);
    void action_throw(Step& step);
    void action_unknown(Step& step);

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
    // Makes the frame's timeline scope the current target's.
    void follow_target(Frame& frame);

    StageHost& host_;
    std::uint8_t swf_version_;
    RuntimeLimits limits_;

    ObjectPtr global_;
    ObjectPtr object_prototype_;
    ObjectPtr function_prototype_;
    ObjectPtr movie_clip_prototype_;
    ObjectPtr button_prototype_;
    ObjectPtr array_prototype_;
    ObjectPtr string_prototype_;
    ObjectPtr number_prototype_;
    ObjectPtr boolean_prototype_;
    bool fold_case_ = false;
    std::unordered_map<ClipHandle, ObjectPtr> clips_;
    ObjectPtr registered_classes_;  // export name -> constructor, as own properties

    // ---- memory ----
    // Every object lives here; plain references between them never keep one alive.
    Heap heap_;
    std::size_t allocated_since_collection_ = 0;
    std::size_t collect_after_ = 0;  // allocations that make the next collection due
    // The frames running now, innermost first (linked through Frame::outer): roots, so that a
    // long loop within one run can collect what it no longer reaches.
    Frame* innermost_frame_ = nullptr;
    // A collection may run within a run only at a safe point (the start of an action) and only
    // while this is 0, because C++ code keeps objects in its own variables while script code
    // runs: built-ins calling back (sort's compare, Function.call and apply), conversions
    // through valueOf and toString, getters, setters, watches, __resolve, listener loops, the
    // operands an action has popped. Script code runs only through call() and construct() and
    // the entry points, so the rule holds by construction: the public call() and construct(),
    // which all such code uses, and every entry point nested in a run raise this while the
    // script code runs. Only the call and new actions (Caller::Action) and the outermost entry
    // points leave it alone: the callee's frame holds all they still need.
    std::size_t pinned_ = 0;

    std::vector<ObjectPtr> key_listeners_;
    std::vector<ObjectPtr> mouse_listeners_;
    ObjectPtr pending_home_;  // the home the next script call gets (see call_found_method)

    std::size_t depth_ = 0;
    std::size_t entry_depth_ = 0;
    std::uint64_t random_state_ = 0x9E3779B97F4A7C15ull;
    std::size_t run_actions_count_ = 0;
    std::int64_t run_started_us_ = 0;   // when the current run began
    std::size_t next_limit_check_ = 0;  // the action count at which limits are checked next
    std::uint64_t actions_run_ = 0;
    std::int64_t start_ms_ = 0;

    friend void install_builtin_objects(Interpreter& interpreter, const ObjectPtr& global);
};

// builtins.cpp: Object, Function.prototype, Array, MovieClip.prototype, Key, Math and the
// global functions.
void install_builtin_objects(Interpreter& interpreter, const ObjectPtr& global);

}  // namespace player::avm1
