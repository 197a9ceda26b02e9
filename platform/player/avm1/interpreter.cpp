// Running actions: the entry points with their budgets, function calls, and the action loop
// that hands each record to its action_* handler (actions_*.cpp, by family).
#include "platform/player/avm1/interpreter.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/player/avm1/frame.h"

namespace player::avm1 {

using swf::avm1::Op;

namespace {

// Steady-clock readings only serve as differences: the run's elapsed time and the time since the
// interpreter was made.
std::int64_t now_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t now_us() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// Maps each record's byte offset to its index and records where each record ends: the next
// record's offset, or byte_size for the last one. make_function adds a function's code size to
// such an end to find the record where its body stops.
std::shared_ptr<const Code> make_code(std::vector<swf::avm1::Action> actions,
                                      std::size_t byte_size) {
    auto code = std::make_shared<Code>();
    code->actions = std::move(actions);
    code->byte_size = byte_size;
    code->record_ends.resize(code->actions.size());
    for (std::size_t i = 0; i < code->actions.size(); ++i) {
        code->index.emplace(code->actions[i].offset, i);
        code->record_ends[i] =
            i + 1 < code->actions.size() ? code->actions[i + 1].offset : byte_size;
    }
    return code;
}

}  // namespace

// ---- construction ----

Interpreter::Interpreter(StageHost& host, std::uint8_t swf_version, RuntimeLimits limits)
    : host_(host), swf_version_(swf_version), limits_(limits), start_ms_(now_ms()) {
    // object_prototype_ must come first and has no __proto__; each later new_object() call takes
    // it as __proto__, so this order decides the shape of the built-in chains.
    object_prototype_ = new_object(nullptr);
    function_prototype_ = new_object();
    movie_clip_prototype_ = new_object();
    array_prototype_ = new_object();
    string_prototype_ = new_object();
    number_prototype_ = new_object();
    boolean_prototype_ = new_object();
    global_ = new_object();
    // fold_case_ is set for SWF 6 and earlier and is handed to the name lookups on registered
    // classes and prototype chains.
    fold_case_ = swf_version <= 6;
    registered_classes_ = new_object();
    button_prototype_ = new_object();
    // Built-ins are installed only after every prototype and the global object exist, as they are
    // attached to these.
    install_builtin_objects(*this, global_);
    // Sets the first collection threshold before any script runs.
    schedule_collection();
}

Interpreter::~Interpreter() = default;

std::uint64_t Interpreter::milliseconds_since_start() const {
    return static_cast<std::uint64_t>(now_ms() - start_ms_);
}

std::uint32_t Interpreter::next_random() {
    // xorshift64*: plenty for random() in a movie.
    random_state_ ^= random_state_ >> 12;
    random_state_ ^= random_state_ << 25;
    random_state_ ^= random_state_ >> 27;
    // The state goes through three xorshift steps, is multiplied by the constant, and the top 32
    // bits of the product are returned.
    return static_cast<std::uint32_t>((random_state_ * 0x2545F4914F6CDD1Dull) >> 32);
}

Value Interpreter::live(Value value) {
    // A detached clip's object reads as undefined, so a script cannot keep using a removed clip
    // through a stored reference.
    if (value.is_object() && value.object()->is_clip() && value.object()->detached) return {};
    return value;
}

ObjectPtr Interpreter::new_object() {
    return new_object(object_prototype_);
}

ObjectPtr Interpreter::new_object(ObjectPtr prototype) {
    // Counting only marks a collection as due for the next safe point; it never collects here, so
    // a caller holding the new object unrooted is not affected.
    count_allocation();
    return heap_.make(prototype);
}

ObjectPtr Interpreter::new_native_function(NativeFunction function) {
    ObjectPtr object = new_object(function_prototype_);
    object->native = std::move(function);
    return object;
}

ObjectPtr Interpreter::new_array(std::span<const Value> elements) {
    // Oversized arrays abort the run before any object is made. Elements become own properties
    // "0", "1", and so on, and length is added last as DontEnum and DontDelete.
    if (elements.size() > kMaxArrayElements) {
        throw ScriptAbort{"an array of " + std::to_string(elements.size()) +
                          " elements is more than a script may build at once"};
    }
    ObjectPtr array = new_object(array_prototype_);
    array->is_array = true;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        array->set_own(std::to_string(i), elements[i]);
    }
    array->define_own("length", static_cast<double>(elements.size()), kDontEnum | kDontDelete);
    return array;
}

ObjectPtr Interpreter::box(const Value& primitive) {
    ObjectPtr object = new_object(prototype_of_primitive(primitive));
    object->primitive = primitive;
    return object;
}

// Each clip handle gets one object, made on first request and cached in clips_, with the button
// prototype for buttons and the movie clip prototype otherwise; kNoClip yields null.
ObjectPtr Interpreter::clip_object(ClipHandle clip) {
    if (clip == kNoClip) return nullptr;
    auto found = clips_.find(clip);
    if (found != clips_.end()) return found->second;
    ObjectPtr object =
        new_object(host_.is_button(clip) ? button_prototype_ : movie_clip_prototype_);
    object->clip = clip;
    clips_.emplace(clip, object);
    return object;
}

void Interpreter::register_class(std::string_view name, const Value& constructor) {
    // Registering anything that is not a function removes the name's registration instead.
    if (constructor.is_object() && constructor.object()->is_function()) {
        registered_classes_->set_own(name, constructor, fold_case_);
    } else {
        registered_classes_->remove_own(name, fold_case_);
    }
}

ObjectPtr Interpreter::class_of_clip(ClipHandle clip) {
    if (registered_classes_->own_count() == 0) return nullptr;  // no need to ask the host
    // The first export name of the clip that has a registered constructor decides its class.
    for (const std::string& name : host_.export_names(clip)) {
        if (const Value* found = registered_classes_->find_own(name, fold_case_)) {
            return found->object();
        }
    }
    return nullptr;
}

void Interpreter::construct_clip(ClipHandle clip) {
    // Checked before entering guarded so clips without a class cost no entry-point setup;
    // make_instance_of_class looks the class up again inside.
    if (!class_of_clip(clip)) return;
    guarded("constructor of " + clip_dot_path(clip), [&] { make_instance_of_class(clip); });
}

void Interpreter::make_instance_of_class(ClipHandle clip) {
    const ObjectPtr constructor = class_of_clip(clip);
    if (!constructor) return;
    const ObjectPtr object = clip_object(clip);
    const Value prototype = get_member(constructor, "prototype");
    // The prototype is set before the constructor runs, so the constructor already sees its
    // class's methods on the clip.
    if (prototype.is_object()) object->proto = prototype.object();
    call(Value(constructor), Value(object), {});
}

ObjectPtr Interpreter::find_clip_object(ClipHandle clip) const {
    auto found = clips_.find(clip);
    return found == clips_.end() ? nullptr : found->second;
}

// The handle is removed from clips_, so a later clip_object for it makes a fresh object. The old
// object loses its own properties and listener entries but stays valid for whoever still holds it,
// flagged detached so live() and frame_target ignore it.
void Interpreter::detach_clip(ClipHandle clip) {
    auto found = clips_.find(clip);
    if (found == clips_.end()) return;
    ObjectPtr object = found->second;
    clips_.erase(found);
    object->detached = true;
    object->clear_own();
    std::erase(key_listeners_, object);
    std::erase(mouse_listeners_, object);
}

// ---- entry points ----

template <class Body>
void Interpreter::guarded(std::string_view what, Body&& body) {
    // Only the outermost entry resets the action count, the run's clock and the next limit check;
    // nested entries share the budget of the run they are in.
    if (entry_depth_ == 0) {
        run_actions_count_ = 0;
        run_started_us_ = now_us();
        schedule_limit_check();
    }
    // An entry point nested in a run (a built-in or the host calling back into the runtime)
    // has callers that hold objects the roots do not show.
    std::optional<Pin> pin;
    if (entry_depth_ > 0) pin.emplace(*this);
    ++entry_depth_;
    // depth_ is restored here as well, so an abort or uncaught throw leaves the call depth as it
    // was at entry.
    const std::size_t saved_depth = depth_;
    try {
        body();
    } catch (const ScriptAbort& abort) {
        log(std::string(what) + " stopped: " + abort.message);
    } catch (const ScriptThrow& thrown) {
        std::string text;
        // Showing the thrown value may run the script's toString, which can itself abort or throw;
        // either leaves a fixed text in the log.
        try {
            text = to_string(thrown.value);
        } catch (const ScriptAbort&) {
            text = "(a value that could not be shown)";
        } catch (const ScriptThrow&) {
            text = "(a value that could not be shown)";
        }
        log(std::string(what) + " stopped by an uncaught exception: " + text);
    }
    depth_ = saved_depth;
    --entry_depth_;
    // When the outermost entry ends, nothing outside the roots holds objects, so a collection that
    // fell due during the run happens now.
    if (entry_depth_ == 0 && allocated_since_collection_ >= collect_after_) collect();
}

void Interpreter::run_actions(ClipHandle clip, std::span<const std::uint8_t> bytes) {
    // Code that fails to decode is logged and nothing of it runs; a missing clip runs the code on
    // the root.
    auto decoded = swf::avm1::decode_actions(bytes);
    if (!decoded.ok()) {
        log("script not run: " + decoded.error().describe());
        return;
    }
    if (clip == kNoClip) clip = host_.root();
    guarded("script", [&] {
        Frame frame(*this);
        frame.code = make_code(std::move(*decoded), bytes.size());
        ObjectPtr timeline = clip_object(clip);
        // Top-level code sees the global object and then its timeline, with this set to the
        // timeline and four registers.
        frame.scope = {global_, timeline};
        frame.timeline = timeline;
        frame.this_value = timeline;
        frame.original_target = frame.target = clip;
        frame.registers.resize(4);
        run_range(frame, 0, frame.code->actions.size());
    });
}

// Returns true when a function was found and called, even if the call then stopped; detached clips
// and null objects are skipped. Caller::Action means the call itself is not pinned.
bool Interpreter::call_member_if_function(const ObjectPtr& object, std::string_view name,
                                          std::span<const Value> args) {
    if (!object || (object->is_clip() && object->detached)) return false;
    bool called = false;
    guarded(std::string("handler ") + std::string(name), [&] {
        const Value function = get_member(object, name);
        if (!function.is_object() || !function.object()->is_function()) return;
        called = true;
        call(function, object, args, Caller::Action);
    });
    return called;
}

std::optional<std::string> Interpreter::read_variable_text(ClipHandle clip, std::string_view path) {
    std::optional<std::string> text;
    guarded("reading variable " + std::string(path), [&] {
        // Stays empty when the path names nothing or the read is stopped by an abort or exception.
        if (auto value = read_variable_path(clip, path)) text = to_string(*value);
    });
    return text;
}

void Interpreter::key_event(KeyDirection direction) {
    notify_listeners(key_listeners_, direction == KeyDirection::Down ? "onKeyDown" : "onKeyUp");
}

void Interpreter::mouse_event(std::string_view handler) {
    notify_listeners(mouse_listeners_, handler);
}

void Interpreter::notify_listeners(const std::vector<ObjectPtr>& listeners,
                                   std::string_view handler) {
    if (listeners.empty()) return;
    guarded("listeners", [&] {
        // A listener may add or remove listeners: call those present when the event came. Only
        // this copy may hold a removed one; each call is an entry point nested in this one, so
        // it runs pinned and no collection frees a listener before its turn.
        const std::vector<ObjectPtr> present = listeners;
        for (const ObjectPtr& listener : present) {
            call_member_if_function(listener, handler, {});
        }
    });
}

// ---- calls ----

Value Interpreter::call(const Value& function, const Value& this_value,
                        std::span<const Value> args) {
    return call(function, this_value, args, Caller::Native);
}

Value Interpreter::construct(const Value& constructor, std::span<const Value> args) {
    return construct(constructor, args, Caller::Native);
}

Value Interpreter::call(const Value& function, const Value& this_value, std::span<const Value> args,
                        Caller caller) {
    std::optional<Pin> pin;
    // A call from native code is pinned, since the native caller may hold objects the roots do not
    // show.
    if (caller == Caller::Native) pin.emplace(*this);
    if (!function.is_object() || !function.object()->is_function()) {
        log("call of a value that is not a function (" + type_of(function) + ")");
        return {};
    }
    const ObjectPtr& object = function.object();
    // pending_home_ is taken by every call that reaches this point, so a home set by
    // call_found_method or a super call applies to this call only.
    ObjectPtr home = std::exchange(pending_home_, nullptr);
    if (object->native) return object->native(*this, this_value, args);
    // In a super call the parent constructor is the home's __constructor__, else its prototype's
    // constructor. The parent then runs with the home's __proto__ as its pending home, so a super
    // call inside it reaches one level higher.
    if (object->super_reference) {
        // super(...): the parent class's constructor, with this instance.
        const SuperReference reference = *object->super_reference;
        if (!reference.home) return {};
        std::optional<Value> parent = lookup_chain(reference.home, "__constructor__", {});
        if (!parent || !parent->is_object()) {
            parent = reference.home->proto ? lookup_chain(reference.home->proto, "constructor", {})
                                           : std::nullopt;
        }
        if (!parent || !parent->is_object() || !parent->object()->is_function()) return {};
        pending_home_ = reference.home->proto;
        return call(*parent, reference.this_value, args, caller);
    }
    return call_script(object, this_value, args, std::move(home));
}

Value Interpreter::construct(const Value& constructor, std::span<const Value> args, Caller caller) {
    if (!constructor.is_object() || !constructor.object()->is_function()) {
        log("new of a value that is not a function (" + type_of(constructor) + ")");
        return {};
    }
    // The new instance takes the constructor's prototype when it is an object; an object returned
    // by the constructor replaces the instance, any other result is dropped.
    ObjectPtr instance = new_object();
    const Value prototype = get_member(constructor.object(), "prototype");
    if (prototype.is_object()) instance->proto = prototype.object();
    const Object& function = *constructor.object();
    const Value result = function.native_construct
                             ? function.native_construct(*this, instance, args)
                             : call(constructor, instance, args, caller);
    if (result.is_object()) return result;
    return instance;
}

Value Interpreter::call_script(const ObjectPtr& function, const Value& this_value,
                               std::span<const Value> args, ObjectPtr home) {
    const ScriptFunction& f = *function->script;
    // The depth check comes before any frame is made; the guard below lowers depth_ again however
    // the body ends, including by exception.
    if (depth_ >= limits_.max_call_depth) {
        throw ScriptAbort{"calls nested deeper than " + std::to_string(limits_.max_call_depth) +
                          " levels (in function \"" + f.name + "\")"};
    }
    struct DepthGuard {
        std::size_t& depth;
        explicit DepthGuard(std::size_t& d) : depth(d) { ++depth; }
        ~DepthGuard() { --depth; }
    } guard(depth_);

    Frame frame(*this);
    frame.function = function;
    frame.code = f.code;
    frame.pool = f.pool;
    frame.original_target = frame.target = f.target;
    frame.timeline = find_clip_object(f.target);
    // A function whose defining clip has no object runs with the root's object as its timeline.
    if (!frame.timeline) frame.timeline = clip_object(host_.root());
    // The activation object has no __proto__, so local lookups never reach Object.prototype. It is
    // pushed last, after the scope copied at definition.
    ObjectPtr activation = new_object(nullptr);
    frame.scope = f.scope;
    frame.scope.push_back(activation);
    frame.locals = activation;
    frame.this_value = this_value;
    frame.home = std::move(home);

    ObjectPtr arguments = new_array(args);
    // Parameters a caller did not pass read as undefined; extra arguments are reachable only
    // through this arguments array.
    arguments->define_own("callee", function, kDontEnum);
    if (!f.function2) {
        frame.registers.resize(4);
        activation->set_own("arguments", arguments);
        for (std::size_t i = 0; i < f.params.size(); ++i) {
            activation->set_own(f.params[i].name, i < args.size() ? args[i] : Value{});
        }
    } else {
        // The register file is as large as the declared count, the highest parameter register plus
        // one, and at least 7. For a count of 3 and a parameter in register 5 that is max(3, 6, 7)
        // = 7.
        std::size_t needed = f.register_count;
        for (const auto& param : f.params) needed = std::max<std::size_t>(needed, param.reg + 1u);
        frame.registers.resize(std::max<std::size_t>(needed, 7));
        // Preloads fill consecutive registers from 1 in a fixed order: this, arguments, super,
        // root, parent, global. With only PreloadThis and PreloadGlobal set, this goes to register
        // 1 and the global object to register 2.
        std::size_t next = 1;
        const auto has = [&](std::uint16_t flag) { return (f.flags & flag) != 0; };
        // Suppressing this comes first, so a preloaded this is then undefined.
        if (has(swf::avm1::kSuppressThis)) frame.this_value = Value{};
        if (has(swf::avm1::kPreloadThis)) frame.registers[next++] = frame.this_value;
        if (has(swf::avm1::kPreloadArguments)) {
            frame.registers[next++] = arguments;
        } else if (!has(swf::avm1::kSuppressArguments)) {
            activation->set_own("arguments", arguments);
        }
        if (has(swf::avm1::kPreloadSuper)) {
            frame.registers[next++] = make_super(frame);
        }
        if (has(swf::avm1::kPreloadRoot)) frame.registers[next++] = clip_object(host_.root());
        if (has(swf::avm1::kPreloadParent)) {
            const ClipHandle parent = f.target == kNoClip ? kNoClip : host_.parent(f.target);
            frame.registers[next++] = parent == kNoClip ? Value{} : Value(clip_object(parent));
        }
        if (has(swf::avm1::kPreloadGlobal)) frame.registers[next++] = global_;
        // Parameters are placed after the preloads, so a parameter register that overlaps a
        // preloaded one overwrites it; register 0 means the parameter becomes a property of the
        // activation object.
        for (std::size_t i = 0; i < f.params.size(); ++i) {
            const Value arg = i < args.size() ? args[i] : Value{};
            if (f.params[i].reg != 0) {
                frame.registers[f.params[i].reg] = arg;
            } else {
                activation->set_own(f.params[i].name, arg);
            }
        }
    }
    Completion done = run_range(frame, f.begin, f.end);
    // Only an explicit return yields a value; falling off the end or jumping out of the body gives
    // undefined.
    return done.kind == Completion::Kind::Returned ? done.value : Value{};
}

Value Interpreter::make_super(const Frame& frame) {
    ObjectPtr home = frame.home;
    // Without a recorded home, the home is this's __proto__; with neither, super is undefined. The
    // super object has no __proto__ and only carries this and home.
    if (!home && frame.this_value.is_object()) home = frame.this_value.object()->proto;
    if (!home) return {};
    ObjectPtr object = new_object(nullptr);
    object->super_reference =
        std::make_shared<const SuperReference>(SuperReference{frame.this_value, std::move(home)});
    return object;
}

Value Interpreter::call_found_method(const Value& function, const Value& target,
                                     std::string_view name, const Value& this_value,
                                     std::span<const Value> args, Caller caller) {
    // Only script functions can use super; finding the owner costs a second walk.
    if (function.object()->script) {
        ObjectPtr at;
        if (target.is_object()) {
            const auto& reference = target.object()->super_reference;
            at = reference ? reference->home->proto : target.object();
        } else {
            at = prototype_of_primitive(target);
        }
        for (int steps = 0; at && steps < 256; at = at->proto, ++steps) {
            if (at->find_property(name, fold_case_)) {
                pending_home_ = at;
                break;
            }
        }
    }
    return call(function, this_value, args, caller);
}

ObjectPtr Interpreter::make_function(Frame& frame, std::size_t index) {
    const swf::avm1::Action& action = frame.code->actions[index];
    auto f = std::make_shared<ScriptFunction>();
    f->code = frame.code;
    // The body is the records after the defining record, ending at the record whose offset is that
    // record's end plus code_size: for a record ending at byte 100 with code_size 40, the body
    // ends at index_at(140).
    f->begin = index + 1;
    std::uint16_t code_size = 0;
    if (auto* df = action.as<swf::avm1::DefineFunctionPayload>()) {
        f->name = df->name;
        for (const auto& name : df->params) f->params.push_back({0, name});
        code_size = df->code_size;
    } else {
        const auto& df2 = std::get<swf::avm1::DefineFunction2Payload>(action.payload);
        f->function2 = true;
        f->name = df2.name;
        f->params = df2.params;
        f->register_count = df2.register_count;
        f->flags = df2.flags;
        code_size = df2.code_size;
    }
    f->end = frame.code->index_at(frame.code->record_ends[index] + code_size);
    // Scope and constant pool are copied as they are at definition, and the function belongs to
    // the frame's original target, not a target set with SetTarget.
    f->scope = frame.scope;
    f->pool = frame.pool;
    f->target = frame.original_target;

    ObjectPtr function = new_object(function_prototype_);
    function->script = std::move(f);
    ObjectPtr prototype = new_object();
    // Function and prototype refer to each other; the collector handles such cycles, so they cost
    // nothing.
    prototype->define_own("constructor", function, kDontEnum);
    function->define_own("prototype", prototype, kDontEnum | kDontDelete);
    return function;
}

ClipHandle Interpreter::frame_target(Frame& frame) {
    if (frame.target == kNoClip) return kNoClip;
    // A target whose clip object was detached counts as no target.
    if (ObjectPtr object = find_clip_object(frame.target); object && object->detached) {
        return kNoClip;
    }
    return frame.target;
}

// ---- the action loop ----

void Interpreter::count_action() {
    ++actions_run_;
    // Setting next_limit_check_ to 0 (count_allocation, Pin's end) makes the very next action run
    // check_limits.
    if (++run_actions_count_ >= next_limit_check_) check_limits();
}

void Interpreter::check_limits() {
    // This is the action loop's safe point: no pin is held, so every live object is reachable from
    // the roots.
    if (pinned_ == 0 && allocated_since_collection_ >= collect_after_) collect();
    // A max_actions of 0 means no action cap; only the time limit applies then.
    if (limits_.max_actions != 0 && run_actions_count_ > limits_.max_actions) {
        throw ScriptAbort{"more than " + std::to_string(limits_.max_actions) +
                          " actions in one run (a script that never ends?)"};
    }
    if (now_us() - run_started_us_ > static_cast<std::int64_t>(limits_.max_seconds * 1e6)) {
        throw ScriptAbort{"ran longer than " + number_to_string(limits_.max_seconds) +
                          " s (a script that never ends?)"};
    }
    schedule_limit_check();
}

void Interpreter::schedule_limit_check() {
    // The clock is read once every few thousand actions: cheap, and still only a fraction of
    // a millisecond late.
    constexpr std::size_t kActionsBetweenClockReadings = 4096;
    next_limit_check_ = run_actions_count_ + kActionsBetweenClockReadings;
    if (limits_.max_actions != 0) {
        // The check lands on the action that first exceeds the cap. With max_actions 100 and the
        // count at 0, the next check is at min(4096, 101) = 101, and 101 > 100 aborts the run.
        next_limit_check_ = std::min(next_limit_check_, limits_.max_actions + 1);
    }
}

// Runs records from begin until pc reaches end or a handler sets exit; falling off the end reports
// Fell with the pc reached.
Interpreter::Completion Interpreter::run_range(Frame& frame, std::size_t begin, std::size_t end) {
    std::size_t pc = begin;
    while (pc < end) {
        std::optional<Completion> exit;
        step(frame, pc, begin, end, exit);
        if (exit) return *exit;
    }
    return Completion{Completion::Kind::Fell, pc, {}};
}

void Interpreter::step(Frame& frame, std::size_t& pc, std::size_t begin, std::size_t end,
                       std::optional<Completion>& exit) {
    count_action();
    const swf::avm1::Action& action = frame.code->actions[pc];
    // The Step keeps the record's own index, then pc moves on before the handler runs, so a
    // handler that leaves pc alone continues with the next record and a jump overwrites it through
    // go_to.
    Step s{frame, action, pc, pc, begin, end, exit};
    ++pc;
    switch (action.op) {
        // clang-format off
        // ---- timeline and the movie's host ----
        case Op::NextFrame:
        case Op::PreviousFrame:   return action_next_or_previous_frame(s);
        case Op::Play:            return action_play(s);
        case Op::Stop:            return action_stop(s);
        case Op::ToggleQuality:   return action_toggle_quality(s);
        case Op::StopSounds:      return action_stop_sounds(s);
        case Op::GotoFrame:       return action_goto_frame(s);
        case Op::GoToLabel:       return action_goto_label(s);
        case Op::GotoFrame2:      return action_goto_frame2(s);
        case Op::WaitForFrame:
        case Op::WaitForFrame2:   return action_wait_for_frame(s);
        case Op::SetTarget:       return action_set_target(s);
        case Op::SetTarget2:      return action_set_target2(s);
        case Op::GetUrl:          return action_get_url(s);
        case Op::GetUrl2:         return action_get_url2(s);
        case Op::Call:            return action_call(s);
        case Op::Trace:           return action_trace(s);
        case Op::GetTime:         return action_get_time(s);
        case Op::RandomNumber:    return action_random_number(s);
        case Op::CloneSprite:     return action_clone_sprite(s);
        case Op::RemoveSprite:    return action_remove_sprite(s);
        case Op::StartDrag:       return action_start_drag(s);
        case Op::EndDrag:         return action_end_drag(s);

        // ---- values and arithmetic ----
        case Op::Add:             return action_add(s);
        case Op::Subtract:        return action_subtract(s);
        case Op::Multiply:        return action_multiply(s);
        case Op::Divide:          return action_divide(s);
        case Op::Modulo:          return action_modulo(s);
        case Op::Equals:          return action_equals(s);
        case Op::Less:            return action_less(s);
        case Op::And:             return action_and(s);
        case Op::Or:              return action_or(s);
        case Op::Not:             return action_not(s);
        case Op::ToInteger:       return action_to_integer(s);
        case Op::StringEquals:
        case Op::StringLess:
        case Op::StringGreater:   return action_string_compare(s);
        case Op::StringAdd:       return action_string_add(s);
        case Op::StringLength:
        case Op::MBStringLength:  return action_string_length(s);
        case Op::StringExtract:
        case Op::MBStringExtract: return action_string_extract(s);
        case Op::CharToAscii:
        case Op::MBCharToAscii:   return action_char_to_ascii(s);
        case Op::AsciiToChar:
        case Op::MBAsciiToChar:   return action_ascii_to_char(s);
        case Op::Add2:            return action_add2(s);
        case Op::Less2:           return action_less2(s);
        case Op::Greater:         return action_greater(s);
        case Op::Equals2:         return action_equals2(s);
        case Op::StrictEquals:    return action_strict_equals(s);
        case Op::ToNumber:        return action_to_number(s);
        case Op::ToString:        return action_to_string(s);
        case Op::Increment:       return action_increment(s);
        case Op::Decrement:       return action_decrement(s);
        case Op::BitAnd:          return action_bit_and(s);
        case Op::BitOr:           return action_bit_or(s);
        case Op::BitXor:          return action_bit_xor(s);
        case Op::BitLShift:       return action_bit_left_shift(s);
        case Op::BitRShift:       return action_bit_right_shift(s);
        case Op::BitURShift:      return action_bit_unsigned_right_shift(s);
        case Op::TypeOf:          return action_type_of(s);

        // ---- stack, registers and constants ----
        case Op::Push:            return action_push(s);
        case Op::Pop:             return action_pop(s);
        case Op::PushDuplicate:   return action_push_duplicate(s);
        case Op::StackSwap:       return action_stack_swap(s);
        case Op::StoreRegister:   return action_store_register(s);
        case Op::ConstantPool:    return action_constant_pool(s);

        // ---- variables and objects ----
        case Op::GetVariable:     return action_get_variable(s);
        case Op::SetVariable:     return action_set_variable(s);
        case Op::DefineLocal:     return action_define_local(s);
        case Op::DefineLocal2:    return action_define_local2(s);
        case Op::Delete:          return action_delete(s);
        case Op::Delete2:         return action_delete2(s);
        case Op::GetProperty:     return action_get_property(s);
        case Op::SetProperty:     return action_set_property(s);
        case Op::TargetPath:      return action_target_path(s);
        case Op::GetMember:       return action_get_member(s);
        case Op::SetMember:       return action_set_member(s);
        case Op::CallFunction:    return action_call_function(s);
        case Op::CallMethod:      return action_call_method(s);
        case Op::NewObject:       return action_new_object(s);
        case Op::NewMethod:       return action_new_method(s);
        case Op::InitObject:      return action_init_object(s);
        case Op::InitArray:       return action_init_array(s);
        case Op::InstanceOf:      return action_instance_of(s);
        case Op::CastOp:          return action_cast_op(s);
        case Op::ImplementsOp:    return action_implements_op(s);
        case Op::Extends:         return action_extends(s);
        case Op::Enumerate:
        case Op::Enumerate2:      return action_enumerate(s);

        // ---- control flow ----
        case Op::End:             return action_end(s);
        case Op::Jump:
        case Op::If:              return action_jump_or_if(s);
        case Op::DefineFunction:
        case Op::DefineFunction2: return action_define_function(s);
        case Op::Return:          return action_return(s);
        case Op::With:            return action_with(s);
        case Op::Try:             return action_try(s);
        case Op::Throw:           return action_throw(s);
        // Any op without a handler above goes to action_unknown.
        default:                  return action_unknown(s);
            // clang-format on
    }
}

// ---- helpers the actions share ----

std::vector<Value> Interpreter::pop_arguments(Frame& frame) {
    // The count is popped first, truncated, and limited to what is on the stack; a NaN, infinite,
    // zero or negative count gives no arguments. With a stack ending c, b, a, 3, the popped values
    // give args a, b, c, the first popped being the first argument.
    const double count = to_number(frame.pop());
    std::vector<Value> args;
    const std::size_t n =
        std::isfinite(count) && count > 0
            ? std::min<std::size_t>(static_cast<std::size_t>(count), frame.stack.size())
            : 0;
    args.reserve(n);
    for (std::size_t i = 0; i < n; ++i) args.push_back(frame.pop());
    return args;
}

Value Interpreter::checked_string(std::string text) {
    // Strings over the size cap abort the run instead of becoming values.
    if (text.size() > kMaxStringBytes) {
        throw ScriptAbort{"a string grew beyond " + std::to_string(kMaxStringBytes) + " bytes"};
    }
    return Value(std::move(text));
}

ClipHandle Interpreter::target_clip_of(Frame& frame, const Value& target, PathBase base) {
    // A value clip_of turns into a clip handle is used as is. Otherwise its text is a path
    // resolved from the current target or the original one, as `base` says; an empty path means
    // that base clip itself.
    if (const ClipHandle clip = clip_of(target)) return clip;
    const std::string path = to_string(target);  // may run a script's toString
    const ClipHandle from =
        base == PathBase::CurrentTarget ? frame_target(frame) : frame.original_target;
    return path.empty() ? from : resolve_target(from, path);
}

}  // namespace player::avm1
