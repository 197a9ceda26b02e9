// Running actions: the entry points with their budgets, function calls, and the action loop.
#include "platform/player/avm1/interpreter.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/player/avm1/frame.h"

namespace player::avm1 {

using swf::avm1::Op;

namespace {

std::int64_t now_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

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

// Code points of a UTF-8 string (the multibyte string actions and String length).
std::vector<std::string> split_code_points(const std::string& text) {
    std::vector<std::string> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        length = std::min(length, text.size() - i);
        points.push_back(text.substr(i, length));
        i += length;
    }
    return points;
}

std::string encode_utf8(std::uint32_t code) {
    std::string out;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | ((code >> 18) & 0x07));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

std::uint32_t decode_utf8(const std::string& point) {
    if (point.empty()) return 0;
    const auto lead = static_cast<unsigned char>(point[0]);
    if (lead < 0x80 || point.size() == 1) return lead;
    std::uint32_t code = lead & (point.size() == 2 ? 0x1F : point.size() == 3 ? 0x0F : 0x07);
    for (std::size_t i = 1; i < point.size(); ++i) {
        code = (code << 6) | (static_cast<unsigned char>(point[i]) & 0x3F);
    }
    return code;
}

}  // namespace

// ---- construction ----

Interpreter::Interpreter(StageHost& host, std::uint8_t swf_version, RuntimeLimits limits)
    : host_(host), swf_version_(swf_version), limits_(limits), start_ms_(now_ms()) {
    object_prototype_ = std::make_shared<Object>();
    function_prototype_ = std::make_shared<Object>(object_prototype_);
    movie_clip_prototype_ = std::make_shared<Object>(object_prototype_);
    array_prototype_ = std::make_shared<Object>(object_prototype_);
    global_ = std::make_shared<Object>(object_prototype_);
    for (const auto& object : {object_prototype_, function_prototype_, movie_clip_prototype_,
                               array_prototype_, global_}) {
        every_object_.push_back(object);
    }
    install_builtin_objects(*this, global_);
}

Interpreter::~Interpreter() {
    // Functions hold their scope and objects hold functions: break the cycles so every object
    // is freed.
    for (auto& weak : every_object_) {
        if (auto object = weak.lock()) {
            object->clear_own();
            object->proto.reset();
            object->script.reset();
            object->native = nullptr;
        }
    }
}

std::uint64_t Interpreter::milliseconds_since_start() const {
    return static_cast<std::uint64_t>(now_ms() - start_ms_);
}

std::uint32_t Interpreter::next_random() {
    // xorshift64*: plenty for random() in a movie.
    random_state_ ^= random_state_ >> 12;
    random_state_ ^= random_state_ << 25;
    random_state_ ^= random_state_ >> 27;
    return static_cast<std::uint32_t>((random_state_ * 0x2545F4914F6CDD1Dull) >> 32);
}

Value Interpreter::live(Value value) {
    if (value.is_object() && value.object()->is_clip() && value.object()->detached) return {};
    return value;
}

void Interpreter::track(const ObjectPtr& object) {
    if (every_object_.size() >= prune_at_) {
        std::erase_if(every_object_, [](const auto& weak) { return weak.expired(); });
        prune_at_ = std::max<std::size_t>(4096, 2 * every_object_.size());
    }
    every_object_.push_back(object);
}

ObjectPtr Interpreter::new_object() {
    auto object = std::make_shared<Object>(object_prototype_);
    track(object);
    return object;
}

ObjectPtr Interpreter::new_native_function(NativeFunction function) {
    ObjectPtr object = new_object();
    object->proto = function_prototype_;
    object->native = std::move(function);
    return object;
}

ObjectPtr Interpreter::new_array(std::span<const Value> elements) {
    ObjectPtr array = new_object();
    array->proto = array_prototype_;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        array->set_own(std::to_string(i), elements[i]);
    }
    array->set_own("length", static_cast<double>(elements.size()));
    return array;
}

ObjectPtr Interpreter::clip_object(ClipHandle clip) {
    if (clip == kNoClip) return nullptr;
    auto found = clips_.find(clip);
    if (found != clips_.end()) return found->second;
    ObjectPtr object = new_object();
    object->proto = movie_clip_prototype_;
    object->clip = clip;
    clips_.emplace(clip, object);
    return object;
}

ObjectPtr Interpreter::find_clip_object(ClipHandle clip) const {
    auto found = clips_.find(clip);
    return found == clips_.end() ? nullptr : found->second;
}

void Interpreter::detach_clip(ClipHandle clip) {
    auto found = clips_.find(clip);
    if (found == clips_.end()) return;
    ObjectPtr object = found->second;
    clips_.erase(found);
    object->detached = true;
    object->clear_own();
    std::erase(key_listeners_, object);
}

// ---- entry points ----

template <class Body>
void Interpreter::guarded(std::string_view what, Body&& body) {
    if (entry_depth_ == 0) run_actions_count_ = 0;
    ++entry_depth_;
    const std::size_t saved_depth = depth_;
    try {
        body();
    } catch (const ScriptAbort& abort) {
        log(std::string(what) + " stopped: " + abort.message);
    } catch (const ScriptThrow& thrown) {
        std::string text;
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
}

void Interpreter::run_actions(ClipHandle clip, std::span<const std::uint8_t> bytes) {
    auto decoded = swf::avm1::decode_actions(bytes);
    if (!decoded.ok()) {
        log("script not run: " + decoded.error().describe());
        return;
    }
    if (clip == kNoClip) clip = host_.root();
    guarded("script", [&] {
        Frame frame;
        frame.code = make_code(std::move(*decoded), bytes.size());
        ObjectPtr timeline = clip_object(clip);
        frame.scope = {global_, timeline};
        frame.timeline = timeline;
        frame.this_value = timeline;
        frame.original_target = frame.target = clip;
        frame.registers.resize(4);
        run_range(frame, 0, frame.code->actions.size());
    });
}

bool Interpreter::call_member_if_function(const ObjectPtr& object, std::string_view name,
                                          std::span<const Value> args) {
    if (!object || (object->is_clip() && object->detached)) return false;
    bool called = false;
    guarded(std::string("handler ") + std::string(name), [&] {
        const Value function = get_member(object, name);
        if (!function.is_object() || !function.object()->is_function()) return;
        called = true;
        call(function, object, args);
    });
    return called;
}

std::optional<std::string> Interpreter::read_variable_text(ClipHandle clip, std::string_view path) {
    std::optional<std::string> text;
    guarded("reading variable " + std::string(path), [&] {
        if (auto value = read_variable_path(clip, path)) text = to_string(*value);
    });
    return text;
}

void Interpreter::key_event(KeyDirection direction) {
    const std::string_view handler = direction == KeyDirection::Down ? "onKeyDown" : "onKeyUp";
    guarded("key listeners", [&] {
        // A listener may add or remove listeners: call those present when the event came.
        const std::vector<ObjectPtr> listeners = key_listeners_;
        for (const ObjectPtr& listener : listeners) {
            call_member_if_function(listener, handler, {});
        }
    });
}

// ---- calls ----

Value Interpreter::call(const Value& function, const Value& this_value,
                        std::span<const Value> args) {
    if (!function.is_object() || !function.object()->is_function()) {
        log("call of a value that is not a function (" + type_of(function) + ")");
        return {};
    }
    const ObjectPtr& object = function.object();
    if (object->native) return object->native(*this, this_value, args);
    return call_script(object, this_value, args);
}

Value Interpreter::construct(const Value& constructor, std::span<const Value> args) {
    if (!constructor.is_object() || !constructor.object()->is_function()) {
        log("new of a value that is not a function (" + type_of(constructor) + ")");
        return {};
    }
    ObjectPtr instance = new_object();
    const Value prototype = get_member(constructor.object(), "prototype");
    if (prototype.is_object()) instance->proto = prototype.object();
    const Value result = call(constructor, instance, args);
    if (result.is_object()) return result;
    return instance;
}

Value Interpreter::call_script(const ObjectPtr& function, const Value& this_value,
                               std::span<const Value> args) {
    const ScriptFunction& f = *function->script;
    if (depth_ >= limits_.max_call_depth) {
        throw ScriptAbort{"calls nested deeper than " + std::to_string(limits_.max_call_depth) +
                          " levels (in function \"" + f.name + "\")"};
    }
    struct DepthGuard {
        std::size_t& depth;
        explicit DepthGuard(std::size_t& d) : depth(d) { ++depth; }
        ~DepthGuard() { --depth; }
    } guard(depth_);

    Frame frame;
    frame.code = f.code;
    frame.pool = f.pool;
    frame.original_target = frame.target = f.target;
    frame.timeline = find_clip_object(f.target);
    if (!frame.timeline) frame.timeline = clip_object(host_.root());
    ObjectPtr activation = std::make_shared<Object>();
    track(activation);
    frame.scope = f.scope;
    frame.scope.push_back(activation);
    frame.locals = activation;
    frame.this_value = this_value;

    ObjectPtr arguments = new_array(args);
    arguments->set_own("callee", function);
    if (!f.function2) {
        frame.registers.resize(4);
        activation->set_own("arguments", arguments);
        for (std::size_t i = 0; i < f.params.size(); ++i) {
            activation->set_own(f.params[i].name, i < args.size() ? args[i] : Value{});
        }
    } else {
        std::size_t needed = f.register_count;
        for (const auto& param : f.params) needed = std::max<std::size_t>(needed, param.reg + 1u);
        frame.registers.resize(std::max<std::size_t>(needed, 7));
        std::size_t next = 1;
        const auto has = [&](std::uint16_t flag) { return (f.flags & flag) != 0; };
        if (has(swf::avm1::kSuppressThis)) frame.this_value = Value{};
        if (has(swf::avm1::kPreloadThis)) frame.registers[next++] = frame.this_value;
        if (has(swf::avm1::kPreloadArguments)) {
            frame.registers[next++] = arguments;
        } else if (!has(swf::avm1::kSuppressArguments)) {
            activation->set_own("arguments", arguments);
        }
        if (has(swf::avm1::kPreloadSuper)) {
            Value super_value;
            if (this_value.is_object() && this_value.object()->proto &&
                this_value.object()->proto->proto) {
                super_value = this_value.object()->proto->proto;
            }
            frame.registers[next++] = super_value;
        }
        if (has(swf::avm1::kPreloadRoot)) frame.registers[next++] = clip_object(host_.root());
        if (has(swf::avm1::kPreloadParent)) {
            const ClipHandle parent = f.target == kNoClip ? kNoClip : host_.parent(f.target);
            frame.registers[next++] = parent == kNoClip ? Value{} : Value(clip_object(parent));
        }
        if (has(swf::avm1::kPreloadGlobal)) frame.registers[next++] = global_;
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
    return done.kind == Completion::Kind::Returned ? done.value : Value{};
}

ObjectPtr Interpreter::make_function(Frame& frame, std::size_t index) {
    const swf::avm1::Action& action = frame.code->actions[index];
    auto f = std::make_shared<ScriptFunction>();
    f->code = frame.code;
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
    f->scope = frame.scope;
    f->pool = frame.pool;
    f->target = frame.original_target;

    ObjectPtr function = new_object();
    function->proto = function_prototype_;
    function->script = std::move(f);
    ObjectPtr prototype = new_object();
    prototype->set_own("constructor", function);
    function->set_own("prototype", prototype);
    return function;
}

ClipHandle Interpreter::frame_target(Frame& frame) {
    if (frame.target == kNoClip) return kNoClip;
    if (ObjectPtr object = find_clip_object(frame.target); object && object->detached) {
        return kNoClip;
    }
    return frame.target;
}

// ---- the action loop ----

void Interpreter::count_action() {
    ++actions_run_;
    if (++run_actions_count_ > limits_.max_actions) {
        throw ScriptAbort{"more than " + std::to_string(limits_.max_actions) +
                          " actions in one run (a script that never ends?)"};
    }
}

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
    const Code& code = *frame.code;
    const swf::avm1::Action& action = code.actions[pc];
    const std::size_t index = pc;
    ++pc;

    // Moves to record `target`, or leaves this range for an enclosing one.
    const auto go_to = [&](std::size_t target) {
        if (target >= begin && target <= end) {
            pc = target;
        } else {
            exit = Completion{Completion::Kind::Jumped, target, {}};
        }
    };
    // A nested range's completion, seen from this range.
    const auto continue_after = [&](const Completion& inner, std::size_t next) {
        if (inner.kind == Completion::Kind::Returned) {
            exit = inner;
        } else if (inner.kind == Completion::Kind::Jumped) {
            go_to(inner.pc);
        } else {
            go_to(next);
        }
    };
    const auto pop_args = [&]() {
        const double count = to_number(frame.pop());
        std::vector<Value> args;
        const std::size_t n =
            std::isfinite(count) && count > 0
                ? std::min<std::size_t>(static_cast<std::size_t>(count), frame.stack.size())
                : 0;
        args.reserve(n);
        for (std::size_t i = 0; i < n; ++i) args.push_back(frame.pop());
        return args;
    };
    const auto numbers = [&](auto operation) {
        const double b = to_number(frame.pop());
        const double a = to_number(frame.pop());
        frame.push(operation(a, b));
    };
    const auto integers = [&](auto operation) {
        const std::int32_t b = to_int32(to_number(frame.pop()));
        const std::int32_t a = to_int32(to_number(frame.pop()));
        frame.push(static_cast<double>(operation(a, b)));
    };
    const auto booleans = [&](auto operation) {
        const bool b = to_boolean(frame.pop());
        const bool a = to_boolean(frame.pop());
        frame.push(operation(a, b));
    };
    const auto values = [&](auto operation) {
        const Value b = frame.pop();
        const Value a = frame.pop();
        frame.push(operation(a, b));
    };
    const auto checked_string = [&](std::string text) {
        if (text.size() > kMaxStringBytes) {
            throw ScriptAbort{"a string grew beyond " + std::to_string(kMaxStringBytes) + " bytes"};
        }
        return Value(std::move(text));
    };
    const auto target_clip = [&]() { return frame_target(frame); };

    switch (action.op) {
        case Op::End:
            exit = Completion{Completion::Kind::Returned, pc, {}};
            return;

        // ---- timeline ----
        case Op::NextFrame:
        case Op::PreviousFrame: {
            const ClipHandle clip = target_clip();
            if (clip == kNoClip) return;
            const std::uint32_t current = host_.current_frame(clip);
            if (action.op == Op::NextFrame && current < host_.total_frames(clip)) {
                host_.goto_frame(clip, current + 1, false);
            } else if (action.op == Op::PreviousFrame && current > 1) {
                host_.goto_frame(clip, current - 1, false);
            } else {
                host_.stop(clip);
            }
            return;
        }
        case Op::Play:
            if (ClipHandle clip = target_clip()) host_.play(clip);
            return;
        case Op::Stop:
            if (ClipHandle clip = target_clip()) host_.stop(clip);
            return;
        case Op::ToggleQuality:
            return;
        case Op::StopSounds:
            host_.stop_sounds();
            return;
        case Op::GotoFrame: {
            const auto& p = std::get<swf::avm1::GotoFramePayload>(action.payload);
            goto_frame_value(target_clip(), static_cast<double>(p.frame) + 1, false);
            return;
        }
        case Op::GoToLabel: {
            const auto& p = std::get<swf::avm1::StringPayload>(action.payload);
            if (ClipHandle clip = target_clip()) {
                if (!host_.goto_label(clip, p.value, false)) {
                    log("go-to of an unknown frame label \"" + p.value + "\"");
                }
            }
            return;
        }
        case Op::GotoFrame2: {
            const auto& p = std::get<swf::avm1::GotoFrame2Payload>(action.payload);
            Value frame_value = frame.pop();
            ClipHandle clip = target_clip();
            if (frame_value.is_string()) {
                // "path:frame" names a frame of another clip.
                const std::string& text = frame_value.string();
                const auto colon = text.rfind(':');
                if (colon != std::string::npos) {
                    clip = resolve_target(clip, std::string_view(text).substr(0, colon));
                    frame_value = text.substr(colon + 1);
                }
            }
            if (p.has_scene_bias && !frame_value.is_string()) {
                frame_value = to_number(frame_value) + p.scene_bias;
            }
            goto_frame_value(clip, frame_value, p.play);
            return;
        }
        case Op::WaitForFrame:
        case Op::WaitForFrame2: {
            const auto& p = std::get<swf::avm1::WaitForFramePayload>(action.payload);
            double wanted = p.frame + 1.0;
            if (action.op == Op::WaitForFrame2) wanted = to_number(frame.pop());
            const ClipHandle clip = target_clip();
            const bool loaded = clip != kNoClip && host_.frames_loaded(clip) >= wanted;
            if (!loaded) go_to(std::min(pc + p.skip_count, end));
            return;
        }
        case Op::SetTarget: {
            const auto& p = std::get<swf::avm1::StringPayload>(action.payload);
            frame.target = p.value.empty() ? frame.original_target
                                           : resolve_target(frame.original_target, p.value);
            if (frame.target == kNoClip) log("set target to a missing clip \"" + p.value + "\"");
            return;
        }
        case Op::SetTarget2: {
            const Value target = frame.pop();
            if (ClipHandle clip = clip_of(target)) {
                frame.target = clip;
            } else {
                const std::string path = to_string(target);
                frame.target = path.empty() ? frame.original_target
                                            : resolve_target(frame.original_target, path);
            }
            return;
        }
        case Op::GetUrl: {
            const auto& p = std::get<swf::avm1::GetUrlPayload>(action.payload);
            host_.open_url(p.url, p.target, swf::avm1::SendVarsMethod::None, false);
            return;
        }
        case Op::GetUrl2: {
            const auto& p = std::get<swf::avm1::GetUrl2Payload>(action.payload);
            const std::string target = to_string(frame.pop());
            const std::string url = to_string(frame.pop());
            host_.open_url(url, target, p.method(), p.load_target());
            return;
        }
        case Op::Call:
            frame.pop();
            log("the Call action is not supported");
            return;

        // ---- SWF 4 arithmetic and logic ----
        case Op::Add:
            numbers([](double a, double b) { return a + b; });
            return;
        case Op::Subtract:
            numbers([](double a, double b) { return a - b; });
            return;
        case Op::Multiply:
            numbers([](double a, double b) { return a * b; });
            return;
        case Op::Divide:
            numbers([](double a, double b) { return a / b; });
            return;
        case Op::Modulo:
            numbers([](double a, double b) { return std::fmod(a, b); });
            return;
        case Op::Equals:
            numbers([](double a, double b) { return a == b; });
            return;
        case Op::Less:
            numbers([](double a, double b) { return a < b; });
            return;
        case Op::And:
            booleans([](bool a, bool b) { return a && b; });
            return;
        case Op::Or:
            booleans([](bool a, bool b) { return a || b; });
            return;
        case Op::Not:
            frame.push(!to_boolean(frame.pop()));
            return;
        case Op::ToInteger:
            frame.push(static_cast<double>(to_int32(to_number(frame.pop()))));
            return;

        // ---- strings ----
        case Op::StringEquals:
        case Op::StringLess:
        case Op::StringGreater: {
            const std::string b = to_string(frame.pop());
            const std::string a = to_string(frame.pop());
            frame.push(action.op == Op::StringEquals ? a == b
                       : action.op == Op::StringLess ? a < b
                                                     : a > b);
            return;
        }
        case Op::StringAdd: {
            const std::string b = to_string(frame.pop());
            std::string a = to_string(frame.pop());
            frame.push(checked_string(a + b));
            return;
        }
        case Op::StringLength:
        case Op::MBStringLength:
            frame.push(static_cast<double>(split_code_points(to_string(frame.pop())).size()));
            return;
        case Op::StringExtract:
        case Op::MBStringExtract: {
            const double count = to_number(frame.pop());
            const double start = to_number(frame.pop());
            const auto points = split_code_points(to_string(frame.pop()));
            std::string out;
            // The index counts from 1; out-of-range parts are clipped.
            const double first = std::isfinite(start) ? std::max(start, 1.0) - 1 : 0;
            const double last = count < 0 || std::isnan(count)
                                    ? static_cast<double>(points.size())
                                    : std::min<double>(points.size(), first + count);
            for (double i = first; i < last; ++i) out += points[static_cast<std::size_t>(i)];
            frame.push(std::move(out));
            return;
        }
        case Op::CharToAscii:
        case Op::MBCharToAscii: {
            const auto points = split_code_points(to_string(frame.pop()));
            frame.push(points.empty() ? 0.0 : static_cast<double>(decode_utf8(points[0])));
            return;
        }
        case Op::AsciiToChar:
        case Op::MBAsciiToChar: {
            const std::int32_t value = to_int32(to_number(frame.pop()));
            frame.push(value <= 0 || value > 0x10FFFF
                           ? std::string()
                           : encode_utf8(static_cast<std::uint32_t>(value)));
            return;
        }

        // ---- stack ----
        case Op::Push: {
            const auto& p = std::get<swf::avm1::PushPayload>(action.payload);
            for (const auto& value : p.values) {
                if (auto* v = std::get_if<swf::avm1::PushString>(&value)) {
                    frame.push(v->value);
                } else if (auto* v = std::get_if<swf::avm1::PushFloat>(&value)) {
                    frame.push(static_cast<double>(v->value));
                } else if (std::holds_alternative<swf::avm1::PushNull>(value)) {
                    frame.push(Null{});
                } else if (std::holds_alternative<swf::avm1::PushUndefined>(value)) {
                    frame.push(Value{});
                } else if (auto* v = std::get_if<swf::avm1::PushRegister>(&value)) {
                    frame.push(v->index < frame.registers.size() ? live(frame.registers[v->index])
                                                                 : Value{});
                } else if (auto* v = std::get_if<swf::avm1::PushBool>(&value)) {
                    frame.push(v->value);
                } else if (auto* v = std::get_if<swf::avm1::PushDouble>(&value)) {
                    frame.push(v->value);
                } else if (auto* v = std::get_if<swf::avm1::PushInt>(&value)) {
                    frame.push(static_cast<double>(v->value));
                } else {
                    const auto& constant = std::get<swf::avm1::PushConstant>(value);
                    if (frame.pool && constant.index < frame.pool->size()) {
                        frame.push((*frame.pool)[constant.index]);
                    } else {
                        log("push of constant " + std::to_string(constant.index) +
                            " outside the constant pool");
                        frame.push(Value{});
                    }
                }
            }
            return;
        }
        case Op::Pop:
            frame.pop();
            return;
        case Op::PushDuplicate: {
            Value top = frame.stack.empty() ? Value{} : frame.stack.back();
            frame.push(std::move(top));
            return;
        }
        case Op::StackSwap: {
            Value a = frame.pop();
            Value b = frame.pop();
            frame.push(std::move(a));
            frame.push(std::move(b));
            return;
        }
        case Op::StoreRegister: {
            const auto& p = std::get<swf::avm1::StoreRegisterPayload>(action.payload);
            if (p.index < frame.registers.size()) {
                frame.registers[p.index] = frame.stack.empty() ? Value{} : frame.stack.back();
            }
            return;
        }
        case Op::ConstantPool: {
            const auto& p = std::get<swf::avm1::ConstantPoolPayload>(action.payload);
            frame.pool = std::make_shared<const std::vector<std::string>>(p.strings);
            return;
        }

        // ---- branches ----
        case Op::Jump:
        case Op::If: {
            const auto& p = std::get<swf::avm1::BranchPayload>(action.payload);
            if (action.op == Op::If && !to_boolean(frame.pop())) return;
            const auto target_offset =
                static_cast<std::ptrdiff_t>(code.record_ends[index]) + p.offset;
            go_to(code.index_at(
                static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, target_offset))));
            return;
        }

        // ---- variables ----
        case Op::GetVariable: {
            const std::string name = to_string(frame.pop());
            frame.push(get_variable(frame, name));
            return;
        }
        case Op::SetVariable: {
            Value value = frame.pop();
            const std::string name = to_string(frame.pop());
            set_variable(frame, name, std::move(value));
            return;
        }
        case Op::DefineLocal: {
            Value value = frame.pop();
            const std::string name = to_string(frame.pop());
            define_local(frame, name, std::move(value));
            return;
        }
        case Op::DefineLocal2: {
            const std::string name = to_string(frame.pop());
            const ObjectPtr& home = frame.locals ? frame.locals : frame.timeline;
            if (home && !home->find_own(name)) define_local(frame, name, Value{});
            return;
        }
        case Op::Delete: {
            const std::string name = to_string(frame.pop());
            const Value object = frame.pop();
            frame.push(object.is_object() && object.object()->remove_own(name));
            return;
        }
        case Op::Delete2: {
            const std::string name = to_string(frame.pop());
            frame.push(delete_variable(frame, name));
            return;
        }
        case Op::GetProperty: {
            const int property = to_int32(to_number(frame.pop()));
            const Value target = frame.pop();
            ClipHandle clip = clip_of(target);
            if (clip == kNoClip) {
                const std::string path = to_string(target);
                clip = path.empty() ? target_clip() : resolve_target(frame_target(frame), path);
            }
            frame.push(clip == kNoClip ? Value{} : get_property_action(clip, property));
            return;
        }
        case Op::SetProperty: {
            const Value value = frame.pop();
            const int property = to_int32(to_number(frame.pop()));
            const Value target = frame.pop();
            ClipHandle clip = clip_of(target);
            if (clip == kNoClip) {
                const std::string path = to_string(target);
                clip = path.empty() ? target_clip() : resolve_target(frame_target(frame), path);
            }
            if (clip != kNoClip) set_property_action(clip, property, value);
            return;
        }
        case Op::TargetPath: {
            const ClipHandle clip = clip_of(frame.pop());
            frame.push(clip == kNoClip ? Value{} : Value(clip_dot_path(clip)));
            return;
        }

        // ---- objects ----
        case Op::GetMember: {
            const std::string name = to_string(frame.pop());
            const Value object = frame.pop();
            frame.push(get_member(object, name));
            return;
        }
        case Op::SetMember: {
            Value value = frame.pop();
            const std::string name = to_string(frame.pop());
            const Value object = frame.pop();
            if (object.is_object()) set_member(object.object(), name, std::move(value));
            return;
        }
        case Op::CallFunction: {
            const std::string name = to_string(frame.pop());
            const std::vector<Value> args = pop_args();
            const Value function = get_variable(frame, name);
            if (!function.is_object() || !function.object()->is_function()) {
                log("call of \"" + name + "\", which is not a function");
                frame.push(Value{});
                return;
            }
            const ClipHandle clip = target_clip();
            const Value this_value = clip == kNoClip ? Value{} : Value(clip_object(clip));
            frame.push(call(function, this_value, args));
            return;
        }
        case Op::CallMethod: {
            const Value name_value = frame.pop();
            const Value object = frame.pop();
            const std::vector<Value> args = pop_args();
            const std::string name = name_value.is_undefined() ? "" : to_string(name_value);
            if (name.empty()) {
                frame.push(call(object, Value{}, args));
                return;
            }
            const Value function = get_member(object, name);
            if (!function.is_object() || !function.object()->is_function()) {
                log("call of method \"" + name + "\" of a " + type_of(object) +
                    ", which is not a function");
                frame.push(Value{});
                return;
            }
            frame.push(call(function, object, args));
            return;
        }
        case Op::NewObject: {
            const std::string name = to_string(frame.pop());
            const std::vector<Value> args = pop_args();
            frame.push(construct(get_variable(frame, name), args));
            return;
        }
        case Op::NewMethod: {
            const Value name_value = frame.pop();
            const Value object = frame.pop();
            const std::vector<Value> args = pop_args();
            const std::string name = name_value.is_undefined() ? "" : to_string(name_value);
            frame.push(construct(name.empty() ? object : get_member(object, name), args));
            return;
        }
        case Op::InitObject: {
            const double count = to_number(frame.pop());
            ObjectPtr object = new_object();
            const std::size_t n =
                std::isfinite(count) && count > 0
                    ? std::min<std::size_t>(static_cast<std::size_t>(count), frame.stack.size() / 2)
                    : 0;
            for (std::size_t i = 0; i < n; ++i) {
                Value value = frame.pop();
                const std::string name = to_string(frame.pop());
                if (!object->find_own(name)) object->set_own(name, std::move(value));
            }
            frame.push(object);
            return;
        }
        case Op::InitArray: {
            const std::vector<Value> elements = pop_args();
            frame.push(new_array(elements));
            return;
        }
        case Op::TypeOf:
            frame.push(type_of(frame.pop()));
            return;
        case Op::InstanceOf: {
            const Value constructor = frame.pop();
            const Value object = frame.pop();
            frame.push(instance_of(object, constructor));
            return;
        }
        case Op::CastOp: {
            const Value object = frame.pop();
            const Value constructor = frame.pop();
            frame.push(instance_of(object, constructor) ? object : Value(Null{}));
            return;
        }
        case Op::ImplementsOp: {
            frame.pop();
            pop_args();
            return;
        }
        case Op::Extends: {
            const Value superclass = frame.pop();
            const Value subclass = frame.pop();
            if (!superclass.is_object() || !subclass.is_object()) return;
            ObjectPtr prototype = new_object();
            const Value super_prototype = get_member(superclass.object(), "prototype");
            prototype->proto = super_prototype.is_object() ? super_prototype.object() : nullptr;
            prototype->set_own("__constructor__", superclass);
            subclass.object()->set_own("prototype", prototype);
            return;
        }
        case Op::Enumerate:
        case Op::Enumerate2: {
            Value object = frame.pop();
            if (action.op == Op::Enumerate) object = get_variable(frame, to_string(object));
            frame.push(Null{});  // the end marker
            if (object.is_object()) {
                for (const auto& name : object.object()->own_names()) frame.push(name);
            }
            return;
        }
        case Op::DefineFunction:
        case Op::DefineFunction2: {
            ObjectPtr function = make_function(frame, index);
            const std::string name = function->script->name;
            go_to(function->script->end);
            if (name.empty()) {
                frame.push(function);
            } else {
                define_local(frame, name, function);
            }
            return;
        }
        case Op::Return:
            exit = Completion{Completion::Kind::Returned, pc, frame.pop()};
            return;
        case Op::With: {
            const auto& p = std::get<swf::avm1::WithPayload>(action.payload);
            const Value object = frame.pop();
            const std::size_t body_end = code.index_at(code.record_ends[index] + p.size);
            if (!object.is_object()) {
                log("with of a value that is not an object");
                go_to(body_end);
                return;
            }
            frame.scope.push_back(object.object());
            Completion inner;
            try {
                inner = run_range(frame, pc, body_end);
            } catch (...) {
                frame.scope.pop_back();
                throw;
            }
            frame.scope.pop_back();
            continue_after(inner, body_end);
            return;
        }
        case Op::Try: {
            const auto& p = std::get<swf::avm1::TryPayload>(action.payload);
            const std::size_t record_end = code.record_ends[index];
            const std::size_t try_end = code.index_at(record_end + p.try_size);
            const std::size_t catch_end = code.index_at(record_end + p.try_size + p.catch_size);
            const std::size_t finally_end =
                code.index_at(record_end + p.try_size + p.catch_size + p.finally_size);
            const bool has_catch = (p.flags & 0x01) != 0;
            const bool has_finally = (p.flags & 0x02) != 0;
            Completion result{Completion::Kind::Fell, finally_end, {}};
            std::optional<ScriptThrow> pending;
            const std::size_t stack_size = frame.stack.size();
            try {
                result = run_range(frame, pc, try_end);
            } catch (const ScriptThrow& thrown) {
                frame.stack.resize(std::min(stack_size, frame.stack.size()));
                if (has_catch) {
                    if (p.catch_in_register()) {
                        if (p.catch_register < frame.registers.size()) {
                            frame.registers[p.catch_register] = thrown.value;
                        }
                    } else {
                        define_local(frame, p.catch_name, thrown.value);
                    }
                    try {
                        result = run_range(frame, try_end, catch_end);
                    } catch (const ScriptThrow& again) {
                        pending = again;
                    }
                } else {
                    pending = thrown;
                }
            }
            if (result.kind == Completion::Kind::Fell) result.pc = finally_end;
            if (has_finally) {
                Completion after = run_range(frame, catch_end, finally_end);
                if (after.kind != Completion::Kind::Fell) {
                    continue_after(after, finally_end);
                    return;
                }
            }
            if (pending) throw *pending;
            continue_after(result, finally_end);
            return;
        }
        case Op::Throw:
            throw ScriptThrow{frame.pop()};

        // ---- SWF 5 operators ----
        case Op::Add2: {
            const Value b = to_primitive(frame.pop(), false);
            const Value a = to_primitive(frame.pop(), false);
            if (a.is_string() || b.is_string()) {
                frame.push(checked_string(to_string(a) + to_string(b)));
            } else {
                frame.push(to_number(a) + to_number(b));
            }
            return;
        }
        case Op::Less2:
            values([&](const Value& a, const Value& b) { return less_than(a, b); });
            return;
        case Op::Greater:
            values([&](const Value& a, const Value& b) { return less_than(b, a); });
            return;
        case Op::Equals2:
            values([&](const Value& a, const Value& b) { return loose_equals(a, b); });
            return;
        case Op::StrictEquals:
            values([&](const Value& a, const Value& b) { return strict_equals(a, b); });
            return;
        case Op::ToNumber:
            frame.push(to_number(frame.pop()));
            return;
        case Op::ToString:
            frame.push(to_string(frame.pop()));
            return;
        case Op::Increment:
            frame.push(to_number(frame.pop()) + 1);
            return;
        case Op::Decrement:
            frame.push(to_number(frame.pop()) - 1);
            return;
        case Op::BitAnd:
            integers([](std::int32_t a, std::int32_t b) { return a & b; });
            return;
        case Op::BitOr:
            integers([](std::int32_t a, std::int32_t b) { return a | b; });
            return;
        case Op::BitXor:
            integers([](std::int32_t a, std::int32_t b) { return a ^ b; });
            return;
        case Op::BitLShift:
            integers([](std::int32_t a, std::int32_t b) {
                return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) << (b & 31));
            });
            return;
        case Op::BitRShift:
            integers([](std::int32_t a, std::int32_t b) { return a >> (b & 31); });
            return;
        case Op::BitURShift:
            integers([](std::int32_t a, std::int32_t b) {
                return static_cast<std::uint32_t>(a) >> (b & 31);
            });
            return;

        // ---- host and misc ----
        case Op::Trace:
            host_.trace(to_string(frame.pop()));
            return;
        case Op::GetTime:
            frame.push(static_cast<double>(milliseconds_since_start()));
            return;
        case Op::RandomNumber: {
            const std::int32_t limit = to_int32(to_number(frame.pop()));
            frame.push(limit <= 0 ? 0.0 : static_cast<double>(next_random() % limit));
            return;
        }
        case Op::CloneSprite:
            frame.pop();
            frame.pop();
            frame.pop();
            log("duplicateMovieClip is not supported");
            return;
        case Op::RemoveSprite:
            frame.pop();
            log("removeMovieClip is not supported");
            return;
        case Op::StartDrag: {
            frame.pop();
            frame.pop();
            if (to_boolean(frame.pop())) {
                for (int i = 0; i < 4; ++i) frame.pop();
            }
            log("startDrag is not supported");
            return;
        }
        case Op::EndDrag:
            return;
        default:
            log("action " + std::string(swf::avm1::op_name(action.op)) + " (code " +
                std::to_string(static_cast<int>(action.op)) + ") is not supported; skipped");
            return;
    }
}

}  // namespace player::avm1
