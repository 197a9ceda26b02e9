// The public runtime: a thin front over the interpreter.
#include "platform/player/avm1/runtime.h"

#include "platform/player/avm1/interpreter.h"

namespace player::avm1 {

class Runtime::Impl {
  public:
    Impl(StageHost& host, std::uint8_t swf_version, RuntimeLimits limits)
        : interpreter(host, swf_version, limits) {}
    Interpreter interpreter;
};

Runtime::Runtime(StageHost& host, std::uint8_t swf_version, RuntimeLimits limits)
    : impl_(std::make_unique<Impl>(host, swf_version, limits)) {}

Runtime::~Runtime() = default;

void Runtime::detach_clip(ClipHandle clip) {
    impl_->interpreter.detach_clip(clip);
}

void Runtime::run_actions(ClipHandle clip, std::span<const std::uint8_t> actions) {
    impl_->interpreter.run_actions(clip, actions);
}

bool Runtime::call_handler(ClipHandle clip, std::string_view name) {
    // A clip without an object has no handlers; looking must not make one.
    return impl_->interpreter.call_member_if_function(impl_->interpreter.find_clip_object(clip),
                                                      name, {});
}

bool Runtime::has_handler(ClipHandle clip, std::string_view name) const {
    Interpreter& in = impl_->interpreter;
    ObjectPtr object = in.find_clip_object(clip);
    if (!object) return false;
    // Handlers live on the clip's own object or its prototype chain, never on children or
    // display properties, so a plain own/prototype look-up answers without the host.
    // Bounded: a script can make a prototype chain loop.
    int steps = 0;
    for (ObjectPtr at = object; at && steps < 256; at = at->proto, ++steps) {
        if (const Value* value = at->find_own(name, in.fold_case())) {
            return value->is_object() && value->object()->is_function();
        }
    }
    return false;
}

bool Runtime::has_class(ClipHandle clip) {
    return impl_->interpreter.class_of_clip(clip) != nullptr;
}

void Runtime::construct_clip(ClipHandle clip) {
    impl_->interpreter.construct_clip(clip);
}

void Runtime::key_down() {
    impl_->interpreter.key_event(KeyDirection::Down);
}

void Runtime::key_up() {
    impl_->interpreter.key_event(KeyDirection::Up);
}

void Runtime::mouse_event(std::string_view handler) {
    impl_->interpreter.mouse_event(handler);
}

std::optional<std::string> Runtime::variable_as_string(ClipHandle clip, std::string_view path) {
    return impl_->interpreter.read_variable_text(clip, path);
}

void Runtime::set_script_limits(std::size_t max_call_depth, double max_seconds) {
    impl_->interpreter.set_limits(max_call_depth, max_seconds);
}

std::uint64_t Runtime::actions_run() const {
    return impl_->interpreter.actions_run();
}

std::size_t Runtime::script_objects() const {
    return impl_->interpreter.heap_objects();
}

void Runtime::collect_garbage() {
    impl_->interpreter.collect_garbage();
}

}  // namespace player::avm1
