// The state of one running body of code (a frame script, a button action list or one call of
// a script function), shared by the interpreter's source files.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/player/avm1/interpreter.h"

namespace player::avm1 {

struct Interpreter::Frame {
    std::shared_ptr<const Code> code;
    std::vector<ObjectPtr> scope;  // outermost (the global object) first; With pushes here
    ObjectPtr locals;              // a function's activation object; null at top level
    ObjectPtr timeline;            // where undeclared variables land: the clip's object
    Value this_value;
    ClipHandle original_target = kNoClip;  // the timeline the code belongs to
    ClipHandle target = kNoClip;           // changed by SetTarget / SetTarget2
    std::vector<Value> registers;
    ConstantPool pool;
    std::vector<Value> stack;

    Value pop() {
        if (stack.empty()) return Value{};  // an empty stack reads as undefined
        Value value = std::move(stack.back());
        stack.pop_back();
        return value;
    }
    void push(Value value) { stack.push_back(std::move(value)); }
};

struct Interpreter::Completion {
    enum class Kind { Fell, Jumped, Returned };
    Kind kind = Kind::Fell;
    std::size_t pc = 0;  // Jumped: the target record
    Value value;         // Returned: the value
};

}  // namespace player::avm1
