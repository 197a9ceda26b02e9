// An assembler for AVM1 action bytes: one call per action, labels for branches, nested function
// and With bodies whose sizes are worked out at the end, and an automatic constant pool for the
// strings pushed.
//
//   Assembler a;
//   a.push({"myan", 0, "Object"}).new_object().set_variable();
//   Label done = a.new_label();
//   a.push({65, 1, "Key"}).get_variable().push("isDown").call_method().logical_not();
//   a.branch_if_true(done);
//   ...
//   a.bind(done);
//   std::vector<std::uint8_t> bytes = TRY(a.finish());
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/swf/avm1/actions.h"
#include "platform/swf/result.h"

namespace swf::avm1 {

struct Null {};
struct Undefined {};
struct Reg {
    std::uint8_t index = 0;
};

// One value to push. Strings go through the constant pool when the assembler uses one.
class Operand {
  public:
    Operand(const char* text) : value_(std::string(text)) {}
    Operand(std::string text) : value_(std::move(text)) {}
    Operand(std::string_view text) : value_(std::string(text)) {}
    Operand(int number) : value_(static_cast<std::int32_t>(number)) {}
    Operand(double number) : value_(number) {}
    Operand(bool flag) : value_(flag) {}
    Operand(Null) : value_(Null{}) {}
    Operand(Undefined) : value_(Undefined{}) {}
    Operand(Reg reg) : value_(reg) {}

    using Value = std::variant<std::string, std::int32_t, double, bool, Null, Undefined, Reg>;
    const Value& value() const { return value_; }

  private:
    Value value_;
};

struct Label {
    std::size_t id = 0;
};

// An open function or With body, closed by end_function / end_with.
struct BodyHandle {
    std::size_t item = 0;
};

struct Function2Options {
    std::uint8_t register_count = 0;  // highest register used + 1
    std::uint16_t flags = 0;          // Function2Flag bits
};

class Assembler {
  public:
    struct Options {
        bool constant_pool = true;  // push strings by pool index
    };
    Assembler() : Assembler(Options{}) {}
    explicit Assembler(Options options) : options_(options) {}

    // ---- pushes ----
    Assembler& push(Operand value);
    // Several values in one Push record, pushed in order (the last ends on top).
    Assembler& push(std::initializer_list<Operand> values);
    Assembler& push(const std::vector<Operand>& values);

    // ---- any action ----
    // An action without a payload (Stop, Add2, GetMember, ...).
    Assembler& op(Op op);
    // An action with its payload given whole; branches and bodies are better made below.
    Assembler& raw(Action action);

    // ---- stack ----
    Assembler& pop() { return op(Op::Pop); }
    Assembler& push_duplicate() { return op(Op::PushDuplicate); }
    Assembler& stack_swap() { return op(Op::StackSwap); }
    Assembler& store_register(std::uint8_t index);

    // ---- variables and members ----
    Assembler& get_variable() { return op(Op::GetVariable); }
    Assembler& set_variable() { return op(Op::SetVariable); }
    Assembler& define_local() { return op(Op::DefineLocal); }
    Assembler& define_local2() { return op(Op::DefineLocal2); }
    Assembler& get_member() { return op(Op::GetMember); }
    Assembler& set_member() { return op(Op::SetMember); }
    Assembler& delete_member() { return op(Op::Delete); }
    Assembler& delete_variable() { return op(Op::Delete2); }
    Assembler& get_property() { return op(Op::GetProperty); }
    Assembler& set_property() { return op(Op::SetProperty); }
    Assembler& target_path() { return op(Op::TargetPath); }

    // ---- objects and calls ----
    Assembler& call_function() { return op(Op::CallFunction); }
    Assembler& call_method() { return op(Op::CallMethod); }
    Assembler& new_object() { return op(Op::NewObject); }
    Assembler& new_method() { return op(Op::NewMethod); }
    Assembler& init_object() { return op(Op::InitObject); }
    Assembler& init_array() { return op(Op::InitArray); }
    Assembler& return_value() { return op(Op::Return); }
    Assembler& type_of() { return op(Op::TypeOf); }
    Assembler& instance_of() { return op(Op::InstanceOf); }

    // ---- arithmetic, comparison, logic, strings ----
    Assembler& add() { return op(Op::Add); }
    Assembler& add2() { return op(Op::Add2); }
    Assembler& subtract() { return op(Op::Subtract); }
    Assembler& multiply() { return op(Op::Multiply); }
    Assembler& divide() { return op(Op::Divide); }
    Assembler& modulo() { return op(Op::Modulo); }
    Assembler& increment() { return op(Op::Increment); }
    Assembler& decrement() { return op(Op::Decrement); }
    Assembler& to_integer() { return op(Op::ToInteger); }
    Assembler& to_number() { return op(Op::ToNumber); }
    Assembler& to_string() { return op(Op::ToString); }
    Assembler& equals() { return op(Op::Equals); }
    Assembler& equals2() { return op(Op::Equals2); }
    Assembler& strict_equals() { return op(Op::StrictEquals); }
    Assembler& less() { return op(Op::Less); }
    Assembler& less2() { return op(Op::Less2); }
    Assembler& greater() { return op(Op::Greater); }
    Assembler& logical_and() { return op(Op::And); }
    Assembler& logical_or() { return op(Op::Or); }
    Assembler& logical_not() { return op(Op::Not); }
    Assembler& string_add() { return op(Op::StringAdd); }
    Assembler& string_equals() { return op(Op::StringEquals); }
    Assembler& string_length() { return op(Op::StringLength); }

    // ---- frames, clips and the host ----
    Assembler& stop() { return op(Op::Stop); }
    Assembler& play() { return op(Op::Play); }
    Assembler& next_frame() { return op(Op::NextFrame); }
    Assembler& previous_frame() { return op(Op::PreviousFrame); }
    // frame_index counts from 0, as the record stores it.
    Assembler& goto_frame(std::uint16_t frame_index);
    Assembler& goto_label(std::string label);
    // Pops a frame number (counted from 1) or label and goes there, then plays or stops.
    Assembler& goto_frame2(bool play, std::optional<std::uint16_t> scene_bias = std::nullopt);
    Assembler& set_target(std::string target);
    Assembler& set_target2() { return op(Op::SetTarget2); }
    Assembler& get_url(std::string url, std::string target);
    // Pops target then URL.
    Assembler& get_url2(SendVarsMethod method = SendVarsMethod::None, bool load_target = false,
                        bool load_variables = false);
    Assembler& trace() { return op(Op::Trace); }
    Assembler& get_time() { return op(Op::GetTime); }

    // ---- branches ----
    Label new_label();
    // Marks where the label points: the next action emitted.
    Assembler& bind(Label label);
    Assembler& jump(Label target);
    Assembler& branch_if_true(Label target);

    // ---- bodies ----
    BodyHandle begin_function(std::string name, std::vector<std::string> params);
    BodyHandle begin_function2(std::string name, std::vector<RegisterParam> params,
                               Function2Options options);
    Assembler& end_function(BodyHandle body);
    BodyHandle begin_with();
    Assembler& end_with(BodyHandle body);
    // The same with the body written by `emit_body`.
    Assembler& define_function(std::string name, std::vector<std::string> params,
                               const std::function<void(Assembler&)>& emit_body);
    Assembler& define_function2(std::string name, std::vector<RegisterParam> params,
                                Function2Options options,
                                const std::function<void(Assembler&)>& emit_body);

    // ---- result ----
    // The records with the constant pool first and an End last, branch offsets and body sizes
    // resolved. Fails on an unbound label, an open body, a branch or body beyond the 16-bit
    // ranges, or a record the format cannot hold.
    Result<std::vector<Action>> finish_actions();
    // The same, encoded.
    Result<std::vector<std::uint8_t>> finish();

    // Number of distinct strings in the pool so far.
    std::size_t pool_size() const { return pool_.size(); }

  private:
    struct Item {
        Action action;
        std::optional<std::size_t> label;     // branch target, for Jump and If
        std::optional<std::size_t> body_end;  // item index where a body ends, once closed
    };

    PushValue make_push_value(const Operand& operand);
    Assembler& emit(Action action, std::optional<std::size_t> label = std::nullopt);
    BodyHandle open_body(Action action);
    Assembler& close_body(BodyHandle body, Op expected);

    Options options_;
    std::vector<Item> items_;
    std::vector<std::optional<std::size_t>> labels_;  // item index each label is bound to
    std::vector<std::size_t> open_bodies_;            // items of the bodies still open
    std::vector<std::string> pool_;
    std::unordered_map<std::string, std::uint16_t> pool_index_;
    std::size_t pool_bytes_ = 2;  // the count field
    std::optional<Error> error_;  // the first misuse, reported by finish
};

}  // namespace swf::avm1
