// Actions on the stack, the registers and the constant pool.
#include "platform/player/avm1/frame.h"
#include "platform/player/avm1/interpreter.h"

namespace player::avm1 {

namespace {

// Pushes one Push operand; registers and constants read from the frame. Strings are copied
// straight onto the stack: a push is the most common action, and a string carried through a
// temporary Value costs a second copy of its characters.
template <class Frame>
void push_operand(Interpreter& in, Frame& frame, const swf::avm1::PushValue& value) {
    if (auto* v = std::get_if<swf::avm1::PushString>(&value)) return frame.push(v->value);
    if (auto* v = std::get_if<swf::avm1::PushFloat>(&value)) {
        return frame.push(static_cast<double>(v->value));
    }
    if (std::holds_alternative<swf::avm1::PushNull>(value)) return frame.push(Null{});
    if (std::holds_alternative<swf::avm1::PushUndefined>(value)) return frame.push(Undefined{});
    if (auto* v = std::get_if<swf::avm1::PushRegister>(&value)) {
        if (v->index >= frame.registers.size()) return frame.push(Undefined{});
        return frame.push(Interpreter::live(frame.registers[v->index]));
    }
    if (auto* v = std::get_if<swf::avm1::PushBool>(&value)) return frame.push(v->value);
    if (auto* v = std::get_if<swf::avm1::PushDouble>(&value)) return frame.push(v->value);
    if (auto* v = std::get_if<swf::avm1::PushInt>(&value)) {
        return frame.push(static_cast<double>(v->value));
    }
    const auto& constant = std::get<swf::avm1::PushConstant>(value);
    if (frame.pool && constant.index < frame.pool->size()) {
        return frame.push((*frame.pool)[constant.index]);
    }
    in.log("push of constant " + std::to_string(constant.index) + " outside the constant pool");
    frame.push(Undefined{});
}

}  // namespace

void Interpreter::action_push(Step& step) {
    for (const auto& value : step.payload<swf::avm1::PushPayload>().values) {
        push_operand(*this, step.frame, value);
    }
}

void Interpreter::action_pop(Step& step) {
    step.frame.pop();
}

void Interpreter::action_push_duplicate(Step& step) {
    Value top = step.frame.stack.empty() ? Value{} : step.frame.stack.back();
    step.frame.push(std::move(top));
}

void Interpreter::action_stack_swap(Step& step) {
    Value a = step.frame.pop();
    Value b = step.frame.pop();
    step.frame.push(std::move(a));
    step.frame.push(std::move(b));
}

void Interpreter::action_store_register(Step& step) {
    const auto& p = step.payload<swf::avm1::StoreRegisterPayload>();
    Frame& frame = step.frame;
    if (p.index < frame.registers.size()) {
        frame.registers[p.index] = frame.stack.empty() ? Value{} : frame.stack.back();
    }
}

void Interpreter::action_constant_pool(Step& step) {
    const auto& p = step.payload<swf::avm1::ConstantPoolPayload>();
    step.frame.pool = std::make_shared<const std::vector<std::string>>(p.strings);
}

}  // namespace player::avm1
