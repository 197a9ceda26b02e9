// Actions that move control: branches, function definitions and returns, With, Try and Throw.
// Nested bodies (With, Try) run as ranges of their own; their completion decides where this
// range goes on.
#include <algorithm>

#include "platform/player/avm1/frame.h"
#include "platform/player/avm1/interpreter.h"

namespace player::avm1 {

using swf::avm1::Op;

namespace {

// Values a handler keeps in the frame's kept list while it runs more of the frame's code.
class KeptValues {
  public:
    // Records the list's length before appending, so the destructor removes exactly what this
    // guard added, even when the guarded code throws. Resizing back also drops anything appended
    // after it, so guards must end in the reverse order of their creation.
    KeptValues(std::vector<Value>& kept, std::initializer_list<Value> values)
        : kept_(kept), size_(kept.size()) {
        kept_.insert(kept_.end(), values);
    }
    ~KeptValues() { kept_.resize(size_); }
    KeptValues(const KeptValues&) = delete;
    KeptValues& operator=(const KeptValues&) = delete;

  private:
    // A reference: the frame's list must outlive the guard.
    std::vector<Value>& kept_;
    std::size_t size_;
};

}  // namespace

// End finishes the range as a return with no value, at the current action.
void Interpreter::action_end(Step& step) {
    step.exit = Completion{Completion::Kind::Returned, step.pc, {}};
}

// The branch offset counts from the end of this action's record; a target before the code's start
// is clamped to byte 0. Example: the record ends at byte 40 and the offset is -12, so the run goes
// on at the action starting at byte 28. Only If pops a condition, and a false one falls through to
// the next action.
void Interpreter::action_jump_or_if(Step& step) {
    const auto& p = step.payload<swf::avm1::BranchPayload>();
    if (step.action.op == Op::If && !to_boolean(step.frame.pop())) return;
    const Code& code = step.code();
    const auto target_offset = static_cast<std::ptrdiff_t>(code.record_ends[step.index]) + p.offset;
    step.go_to(code.index_at(static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, target_offset))));
}

void Interpreter::action_define_function(Step& step) {
    // The function's body lies right after this record; go_to skips it so it runs only when
    // called. An unnamed function is a value for the script to use, while a named one becomes a
    // local.
    ObjectPtr function = make_function(step.frame, step.index);
    const std::string name = function->script->name;
    step.go_to(function->script->end);
    if (name.empty()) {
        step.frame.push(function);
    } else {
        define_local(step.frame, name, function);
    }
}

void Interpreter::action_return(Step& step) {
    // The popped value is carried in the completion so the caller of this range can hand it back.
    step.exit = Completion{Completion::Kind::Returned, step.pc, step.frame.pop()};
}

void Interpreter::action_with(Step& step) {
    const auto& p = step.payload<swf::avm1::WithPayload>();
    Frame& frame = step.frame;
    const Value object = frame.pop();
    const Code& code = step.code();
    // The body is the next p.size bytes after this record; body_end is the first action after it.
    const std::size_t body_end = code.index_at(code.record_ends[step.index] + p.size);
    if (!object.is_object()) {
        log("with of a value that is not an object");
        step.go_to(body_end);
        return;
    }
    frame.scope.push_back(object.object());
    Completion inner;
    // The pushed scope entry is popped on every way out, including a thrown exception, so the
    // scope chain never keeps the With object.
    try {
        inner = run_range(frame, step.pc, body_end);
    } catch (...) {
        frame.scope.pop_back();
        throw;
    }
    frame.scope.pop_back();
    // The body's completion decides whether the run goes on at body_end or leaves this range.
    step.continue_after(inner, body_end);
}

void Interpreter::action_try(Step& step) {
    const auto& p = step.payload<swf::avm1::TryPayload>();
    Frame& frame = step.frame;
    const Code& code = step.code();
    const std::size_t record_end = code.record_ends[step.index];
    // The try, catch and finally bodies follow the record back to back, each sized in bytes.
    // Example: the record ends at byte 100 with sizes 20, 10 and 5, so try ends at 120, catch at
    // 130 and finally at 135.
    const std::size_t try_end = code.index_at(record_end + p.try_size);
    const std::size_t catch_end = code.index_at(record_end + p.try_size + p.catch_size);
    const std::size_t finally_end =
        code.index_at(record_end + p.try_size + p.catch_size + p.finally_size);
    const bool has_catch = (p.flags & 0x01) != 0;
    const bool has_finally = (p.flags & 0x02) != 0;
    // This default is kept when the try body threw and no catch body completed; it resumes after
    // the whole statement.
    Completion result{Completion::Kind::Fell, finally_end, {}};
    std::optional<ScriptThrow> pending;
    const std::size_t stack_size = frame.stack.size();
    try {
        result = run_range(frame, step.pc, try_end);
    } catch (const ScriptThrow& thrown) {
        // A throw can leave values the try body pushed; the stack is cut back to its size at
        // entry, but never grown.
        frame.stack.resize(std::min(stack_size, frame.stack.size()));
        if (has_catch) {
            if (p.catch_in_register()) {
                // A register number outside the frame's registers drops the caught value silently.
                if (p.catch_register < frame.registers.size()) {
                    frame.registers[p.catch_register] = thrown.value;
                }
            } else {
                define_local(frame, p.catch_name, thrown.value);
            }
            try {
                result = run_range(frame, try_end, catch_end);
            } catch (const ScriptThrow& again) {
                // A throw from the catch body is held until the finally body has run.
                pending = again;
            }
        } else {
            pending = thrown;
        }
    }
    // Any body that just ended resumes after the whole statement, not at the end of its own body.
    if (result.kind == Completion::Kind::Fell) result.pc = finally_end;
    if (has_finally) {
        // The finally body may collect: the value returned or thrown before it must survive.
        const KeptValues keep(frame.kept, {result.value, pending ? pending->value : Value{}});
        Completion after = run_range(frame, catch_end, finally_end);
        // A finally body that returns or otherwise leaves its range overrides both the earlier
        // result and any pending throw, which is then dropped.
        if (after.kind != Completion::Kind::Fell) {
            step.continue_after(after, finally_end);
            return;
        }
    }
    // Rethrown here for an enclosing Try, after the finally body has run.
    if (pending) throw *pending;
    step.continue_after(result, finally_end);
}

void Interpreter::action_throw(Step& step) {
    // Unwinds through run_range up to the nearest enclosing action_try, or further when none
    // exists.
    throw ScriptThrow{step.frame.pop()};
}

void Interpreter::action_unknown(Step& step) {
    // An action with no handler is logged and skipped; the run goes on with the next action.
    const Op op = step.action.op;
    log("action " + std::string(swf::avm1::op_name(op)) + " (code " +
        std::to_string(static_cast<int>(op)) + ") is not supported; skipped");
}

}  // namespace player::avm1
