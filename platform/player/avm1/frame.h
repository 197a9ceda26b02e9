// The state of one running body of code (a frame script, a button action list or one call of
// a script function) and of the record being run, shared by the interpreter's source files.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "platform/player/avm1/interpreter.h"

namespace player::avm1 {

struct Interpreter::Frame {
    // A frame is one of the collector's roots from its making to its end.
    explicit Frame(Interpreter& interpreter)
        : owner(interpreter), outer(interpreter.innermost_frame_) {
        interpreter.innermost_frame_ = this;
    }
    ~Frame() { owner.innermost_frame_ = outer; }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    Interpreter& owner;
    Frame* outer;  // the frame that was running when this one began

    std::shared_ptr<const Code> code;
    std::vector<ObjectPtr> scope;  // outermost (the global object) first; With pushes here
    ObjectPtr locals;              // a function's activation object; null at top level
    ObjectPtr timeline;            // where undeclared variables land: the clip's object
    Value this_value;
    ObjectPtr home;      // the object the running function was found on; null at top level
    ObjectPtr function;  // the running function; null at top level
    ClipHandle original_target = kNoClip;  // the timeline the code belongs to
    ClipHandle target = kNoClip;           // changed by SetTarget / SetTarget2
    std::vector<Value> registers;
    ConstantPool pool;
    std::vector<Value> stack;
    // Values an action keeps while it runs more of this frame's code (a Try's pending throw or
    // return value during its finally body), where the collector sees them.
    std::vector<Value> kept;

    Value pop() {
        if (stack.empty()) return Value{};  // an empty stack reads as undefined
        Value value = std::move(stack.back());
        stack.pop_back();
        return value;
    }
    // Builds the value in place: moving a Value that holds a bool or number through a
    // temporary makes GCC 12 warn falsely about the string it might have held.
    template <class T>
    void push(T&& value) {
        stack.emplace_back(std::forward<T>(value));
    }
};

class Interpreter::Pin {
  public:
    explicit Pin(Interpreter& interpreter) : interpreter_(interpreter) { ++interpreter_.pinned_; }
    ~Pin() {
        // A collection that fell due while pinned runs at the next safe point.
        if (--interpreter_.pinned_ == 0 &&
            interpreter_.allocated_since_collection_ >= interpreter_.collect_after_) {
            interpreter_.next_limit_check_ = 0;
        }
    }
    Pin(const Pin&) = delete;
    Pin& operator=(const Pin&) = delete;

  private:
    Interpreter& interpreter_;
};

struct Interpreter::Completion {
    enum class Kind { Fell, Jumped, Returned };
    Kind kind = Kind::Fell;
    std::size_t pc = 0;  // Jumped: the target record
    Value value;         // Returned: the value
};

// One record being run by its action_* handler: the frame, the record, the range it runs in,
// and where control goes next.
struct Interpreter::Step {
    Frame& frame;
    const swf::avm1::Action& action;
    std::size_t index;                // the record being run
    std::size_t& pc;                  // the next record to run
    std::size_t begin, end;           // the range being run
    std::optional<Completion>& exit;  // set when control leaves the range

    const Code& code() const { return *frame.code; }
    template <class Payload>
    const Payload& payload() const {
        return std::get<Payload>(action.payload);
    }

    // Moves to record `target`, or leaves this range for an enclosing one.
    void go_to(std::size_t target) {
        if (target >= begin && target <= end) {
            pc = target;
        } else {
            exit = Completion{Completion::Kind::Jumped, target, {}};
        }
    }
    // A nested range's completion, seen from this range.
    void continue_after(const Completion& inner, std::size_t next) {
        if (inner.kind == Completion::Kind::Returned) {
            exit = inner;
        } else if (inner.kind == Completion::Kind::Jumped) {
            go_to(inner.pc);
        } else {
            go_to(next);
        }
    }
};

}  // namespace player::avm1
