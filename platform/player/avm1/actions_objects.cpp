// Actions on variables, clip properties and objects: reading and writing names and members,
// calls and construction, object and array literals, prototypes and enumeration.
#include <algorithm>
#include <cmath>

#include "platform/player/avm1/frame.h"
#include "platform/player/avm1/interpreter.h"

namespace player::avm1 {

using swf::avm1::Op;

// ---- variables ----

void Interpreter::action_get_variable(Step& step) {
    Frame& frame = step.frame;
    // Names are nearly always strings: read in place, the found value takes the name's slot.
    // Lookups run getters in frames of their own, so this frame's stack stays as it is.
    if (!frame.stack.empty() && frame.stack.back().is_string()) {
        Value found = get_variable(frame, frame.stack.back().string());
        frame.stack.back() = std::move(found);
        return;
    }
    // A name of any other type is popped and converted, and the value is pushed in its place.
    const std::string name = to_string(frame.pop());
    frame.push(get_variable(frame, name));
}

void Interpreter::action_set_variable(Step& step) {
    // The value is on top and the name beneath it, so the value is popped first.
    Value value = step.frame.pop();
    const std::string name = to_string(step.frame.pop());
    set_variable(step.frame, name, std::move(value));
}

void Interpreter::action_define_local(Step& step) {
    Value value = step.frame.pop();
    const std::string name = to_string(step.frame.pop());
    define_local(step.frame, name, std::move(value));
}

void Interpreter::action_define_local2(Step& step) {
    Frame& frame = step.frame;
    const std::string name = to_string(frame.pop());
    // Outside a function the timeline is the home of locals.
    const ObjectPtr& home = frame.locals ? frame.locals : frame.timeline;
    // Only declares the name as undefined when its home does not already find it, so an existing
    // value is kept; with no home, nothing happens.
    if (home && !home->find_property(name, fold_case_)) define_local(frame, name, Value{});
}

void Interpreter::action_delete(Step& step) {
    const std::string name = to_string(step.frame.pop());
    const Value object = step.frame.pop();
    // A non-object gives false without trying to delete anything.
    step.frame.push(object.is_object() && delete_member(object.object(), name));
}

void Interpreter::action_delete2(Step& step) {
    const std::string name = to_string(step.frame.pop());
    // Pushes the result of removing the name through the frame's scope.
    step.frame.push(delete_variable(step.frame, name));
}

// ---- clip properties by number ----

void Interpreter::action_get_property(Step& step) {
    Frame& frame = step.frame;
    // The property number is on top and the target below it; the number is truncated to a 32-bit
    // integer.
    const int property = to_int32(to_number(frame.pop()));
    const Value target = frame.pop();
    const ClipHandle clip = target_clip_of(frame, target, PathBase::CurrentTarget);
    // A target that names no clip pushes undefined.
    frame.push(clip == kNoClip ? Value{} : get_property_action(clip, property));
}

void Interpreter::action_set_property(Step& step) {
    Frame& frame = step.frame;
    // Pops value, property number, then target; a missing clip drops the value.
    const Value value = frame.pop();
    const int property = to_int32(to_number(frame.pop()));
    const Value target = frame.pop();
    const ClipHandle clip = target_clip_of(frame, target, PathBase::CurrentTarget);
    if (clip != kNoClip) set_property_action(clip, property, value);
}

void Interpreter::action_target_path(Step& step) {
    const ClipHandle clip = clip_of(step.frame.pop());
    // A value that is not a clip gives undefined.
    step.frame.push(clip == kNoClip ? Value{} : Value(clip_dot_path(clip)));
}

// ---- members ----

void Interpreter::action_get_member(Step& step) {
    Frame& frame = step.frame;
    // As for variables: a string name is read where it lies, the object's slot gets the value.
    const std::size_t depth = frame.stack.size();
    // Both the object and the name must be present for the in-place read: [object, "x"] becomes
    // [value of x].
    if (depth >= 2 && frame.stack.back().is_string()) {
        Value found = get_member(frame.stack[depth - 2], frame.stack.back().string());
        frame.stack.pop_back();
        frame.stack.back() = std::move(found);
        return;
    }
    const std::string name = to_string(frame.pop());
    const Value object = frame.pop();
    frame.push(get_member(object, name));
}

void Interpreter::action_set_member(Step& step) {
    Value value = step.frame.pop();
    const std::string name = to_string(step.frame.pop());
    const Value object = step.frame.pop();
    // Setting a member of a non-object does nothing, and the value is dropped.
    if (object.is_object()) set_member(object.object(), name, std::move(value));
}

// ---- calls and construction ----
// These four are the calls a collection may run inside (Caller::Action): once the callee's
// frame holds the function, `this` and the arguments, the handler only pushes the result.

void Interpreter::action_call_function(Step& step) {
    Frame& frame = step.frame;
    const std::string name = to_string(frame.pop());
    // The name is on top, then the argument count and the arguments.
    const std::vector<Value> args = pop_arguments(frame);
    const Value function = get_variable(frame, name);
    // A name that does not find a function is logged, and undefined is pushed so the stack stays
    // as balanced as after a real call.
    if (!function.is_object() || !function.object()->is_function()) {
        log("call of \"" + name + "\", which is not a function");
        frame.push(Value{});
        return;
    }
    const ClipHandle clip = frame_target(frame);
    // `this` is the object of the frame's current target clip, or undefined when it has none.
    const Value this_value = clip == kNoClip ? Value{} : Value(clip_object(clip));
    frame.push(call(function, this_value, args, Caller::Action));
}

void Interpreter::action_call_method(Step& step) {
    Frame& frame = step.frame;
    Value name_value = frame.pop();
    const Value object = frame.pop();
    const std::vector<Value> args = pop_arguments(frame);
    // An undefined or empty name means the object itself is called as a function, with undefined
    // as `this`.
    const std::string name = name_value.is_undefined() ? "" : to_string(std::move(name_value));
    if (name.empty()) {
        frame.push(call(object, Value{}, args, Caller::Action));
        return;
    }
    const Value function = get_member(object, name);
    if (!function.is_object() || !function.object()->is_function()) {
        log("call of method \"" + name + "\" of a " + type_of(object) +
            ", which is not a function");
        frame.push(Value{});
        return;
    }
    // super.m() runs the parent's m with this object.
    const SuperReference* reference =
        object.is_object() ? object.object()->super_reference.get() : nullptr;
    // Without a super reference, the object the method was read from is `this`.
    const Value& this_value = reference ? reference->this_value : object;
    frame.push(call_found_method(function, object, name, this_value, args, Caller::Action));
}

void Interpreter::action_new_object(Step& step) {
    const std::string name = to_string(step.frame.pop());
    const std::vector<Value> args = pop_arguments(step.frame);
    // The constructor is whatever the name finds; construct gets it even when it is not a
    // function.
    step.frame.push(construct(get_variable(step.frame, name), args, Caller::Action));
}

void Interpreter::action_new_method(Step& step) {
    Frame& frame = step.frame;
    Value name_value = frame.pop();
    const Value object = frame.pop();
    const std::vector<Value> args = pop_arguments(frame);
    const std::string name = name_value.is_undefined() ? "" : to_string(std::move(name_value));
    // As for CallMethod, an empty or undefined name constructs the object itself.
    frame.push(construct(name.empty() ? object : get_member(object, name), args, Caller::Action));
}

// ---- literals ----

void Interpreter::action_init_object(Step& step) {
    Frame& frame = step.frame;
    const double count = to_number(frame.pop());
    ObjectPtr object = new_object();
    // The count of name-value pairs is clipped to what the stack can hold; NaN, infinities, zero
    // and negatives give none. Example: count 5 with 6 values on the stack gives 3 pairs.
    const std::size_t n =
        std::isfinite(count) && count > 0
            ? std::min<std::size_t>(static_cast<std::size_t>(count), frame.stack.size() / 2)
            : 0;
    for (std::size_t i = 0; i < n; ++i) {
        Value value = frame.pop();
        const std::string name = to_string(frame.pop());
        // Pairs come off the top, so on a duplicate name the pair pushed last is kept and earlier
        // ones are ignored.
        if (!object->find_own(name, fold_case_)) object->set_own(name, std::move(value));
    }
    frame.push(object);
}

void Interpreter::action_init_array(Step& step) {
    // The element count is read first, then the elements.
    const std::vector<Value> elements = pop_arguments(step.frame);
    step.frame.push(new_array(elements));
}

// ---- prototypes and enumeration ----

void Interpreter::action_instance_of(Step& step) {
    // The constructor is on top, the object below it.
    const Value constructor = step.frame.pop();
    const Value object = step.frame.pop();
    step.frame.push(instance_of(object, constructor));
}

void Interpreter::action_cast_op(Step& step) {
    // Unlike InstanceOf, the object is on top and the constructor below; a failed cast pushes
    // null.
    const Value object = step.frame.pop();
    const Value constructor = step.frame.pop();
    step.frame.push(instance_of(object, constructor) ? object : Value(Null{}));
}

void Interpreter::action_implements_op(Step& step) {
    // The class, then the number of interfaces and their constructors; instanceof and CastOp
    // accept an instance of the class for each of them.
    const Value constructor = step.frame.pop();
    // The interfaces are popped even when the class turns out not to be an object, so the stack
    // stays balanced.
    const std::vector<Value> interfaces = pop_arguments(step.frame);
    if (!constructor.is_object()) return;
    const Value prototype = get_member(constructor.object(), "prototype");
    if (!prototype.is_object()) return;
    std::vector<ObjectPtr>& list = prototype.object()->interfaces;
    // Replaces the prototype's interface list instead of adding to it; operands that are not
    // objects are left out.
    list.clear();
    for (const Value& interface : interfaces) {
        if (interface.is_object()) list.push_back(interface.object());
    }
}

void Interpreter::action_extends(Step& step) {
    const Value superclass = step.frame.pop();
    const Value subclass = step.frame.pop();
    if (!superclass.is_object() || !subclass.is_object()) return;
    // A new object replaces the subclass's prototype, so members set on the old prototype before
    // Extends are no longer reachable through it.
    ObjectPtr prototype = new_object();
    const Value super_prototype = get_member(superclass.object(), "prototype");
    prototype->proto = super_prototype.is_object() ? super_prototype.object() : nullptr;
    // Hidden from enumeration.
    prototype->define_own("__constructor__", superclass, kDontEnum);
    set_member(subclass.object(), "prototype", prototype);
}

void Interpreter::action_enumerate(Step& step) {
    Frame& frame = step.frame;
    Value object = frame.pop();
    // Enumerate reads a variable by name; Enumerate2 takes the object from the stack as it is.
    if (step.action.op == Op::Enumerate) object = get_variable(frame, to_string(object));
    frame.push(Null{});  // the end marker
    // A value that is not an object leaves only the end marker, so the loop runs zero times.
    if (object.is_object()) {
        // Pushed last first: for-in takes them from the top.
        const std::vector<std::string> names = enumerable_names(object.object());
        for (auto it = names.rbegin(); it != names.rend(); ++it) frame.push(*it);
    }
}

}  // namespace player::avm1
