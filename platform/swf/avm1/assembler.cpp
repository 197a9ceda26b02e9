// The assembler: records are collected with symbolic branch targets and open bodies, then laid
// out once at the end, when every record's size is known.
#include "platform/swf/avm1/assembler.h"

#include <limits>

namespace swf::avm1 {
namespace {

// The largest payload a record's 16-bit length can declare.
constexpr std::size_t kMaxPayload = 0xFFFF;

// Misuse errors carry offset 0, since they come from the order of builder calls rather than from a
// byte position.
Error misuse(std::string message) {
    return Error{std::move(message), 0, "assembler"};
}

}  // namespace

// Strings are interned in the pool the first time they are pushed when pooling is on. Other
// operand kinds map directly to their push value types.
PushValue Assembler::make_push_value(const Operand& operand) {
    const auto& value = operand.value();
    if (auto* text = std::get_if<std::string>(&value)) {
        // Without pooling, each string is stored inline in its Push record.
        if (!options_.constant_pool) return PushString{*text};
        auto found = pool_index_.find(*text);
        if (found != pool_index_.end()) {
            // A repeated string reuses its index. An index above 255 gets the two-byte form.
            return PushConstant{found->second, found->second > 0xFF};
        }
        // A pool is one record: its strings must fit one payload, its count 16 bits.
        const std::size_t cost = text->size() + 1;
        // When the pool is full, or the string holds a NUL, the string stays inline instead of
        // failing the push.
        if (pool_.size() >= 0xFFFF || pool_bytes_ + cost > kMaxPayload ||
            text->find('\0') != std::string::npos) {
            return PushString{*text};
        }
        // Indices follow insertion order. For example, the first distinct string gets 0 and the
        // 257th gets 256, which is wide.
        const auto index = static_cast<std::uint16_t>(pool_.size());
        pool_.push_back(*text);
        pool_index_.emplace(*text, index);
        pool_bytes_ += cost;
        return PushConstant{index, index > 0xFF};
    }
    if (auto* number = std::get_if<std::int32_t>(&value)) return PushInt{*number};
    if (auto* number = std::get_if<double>(&value)) return PushDouble{*number};
    if (auto* flag = std::get_if<bool>(&value)) return PushBool{*flag};
    if (std::holds_alternative<Null>(value)) return PushNull{};
    if (std::holds_alternative<Undefined>(value)) return PushUndefined{};
    // This is the remaining operand case: the register alternative.
    return PushRegister{std::get<Reg>(value).index};
}

// Records the action with an optional label id. The branch offset is filled in only when
// finish_actions lays out the records.
Assembler& Assembler::emit(Action action, std::optional<std::size_t> label) {
    items_.push_back(Item{std::move(action), label, std::nullopt});
    return *this;
}

Assembler& Assembler::push(Operand value) {
    return push(std::vector<Operand>{std::move(value)});
}

Assembler& Assembler::push(std::initializer_list<Operand> values) {
    return push(std::vector<Operand>(values));
}

// All values go into one Push record, in the given order.
Assembler& Assembler::push(const std::vector<Operand>& values) {
    if (values.empty()) {
        // Misuse is latched, not thrown. Only the first error is kept, calls keep chaining, and
        // finish_actions returns it.
        if (!error_) error_ = misuse("push of no values");
        return *this;
    }
    PushPayload payload;
    for (const auto& value : values) payload.values.push_back(make_push_value(value));
    return emit(Action{Op::Push, std::move(payload)});
}

Assembler& Assembler::op(Op op) {
    // Lets through only ops whose payload kind is NoPayload. A payload op through op() would
    // otherwise produce a record that cannot be encoded.
    if (!payload_fits(op, Payload{NoPayload{}})) {
        if (!error_) error_ = misuse(std::string(op_name(op)) + " needs a payload");
        return *this;
    }
    return emit(Action{op, NoPayload{}});
}

Assembler& Assembler::raw(Action action) {
    // Raw actions skip the typed builders but are still held to the op's payload kind.
    if (!payload_fits(action.op, action.payload)) {
        if (!error_) error_ = misuse(std::string(op_name(action.op)) + ": wrong payload kind");
        return *this;
    }
    return emit(std::move(action));
}

Assembler& Assembler::store_register(std::uint8_t index) {
    return emit(Action{Op::StoreRegister, StoreRegisterPayload{index}});
}

Assembler& Assembler::goto_frame(std::uint16_t frame_index) {
    return emit(Action{Op::GotoFrame, GotoFramePayload{frame_index}});
}

Assembler& Assembler::goto_label(std::string label) {
    return emit(Action{Op::GoToLabel, StringPayload{std::move(label)}});
}

Assembler& Assembler::goto_frame2(bool play, std::optional<std::uint16_t> scene_bias) {
    GotoFrame2Payload payload;
    payload.play = play;
    payload.has_scene_bias = scene_bias.has_value();
    payload.scene_bias = scene_bias.value_or(0);
    return emit(Action{Op::GotoFrame2, payload});
}

Assembler& Assembler::set_target(std::string target) {
    return emit(Action{Op::SetTarget, StringPayload{std::move(target)}});
}

Assembler& Assembler::get_url(std::string url, std::string target) {
    return emit(Action{Op::GetUrl, GetUrlPayload{std::move(url), std::move(target)}});
}

Assembler& Assembler::get_url2(SendVarsMethod method, bool load_target, bool load_variables) {
    // Bits 0-1 carry the method, bit 6 the target and bit 7 the variables, as GetUrl2Payload reads
    // them.
    const auto flags = static_cast<std::uint8_t>(
        static_cast<std::uint8_t>(method) | (load_target ? 0x40 : 0) | (load_variables ? 0x80 : 0));
    return emit(Action{Op::GetUrl2, GetUrl2Payload{flags}});
}

// ---- branches ----

Label Assembler::new_label() {
    // A label is an index into `labels_`. It stays unset until bind gives it an item position.
    labels_.push_back(std::nullopt);
    return Label{labels_.size() - 1};
}

Assembler& Assembler::bind(Label label) {
    if (label.id >= labels_.size()) {
        if (!error_) error_ = misuse("bind of a label from another assembler");
    } else if (labels_[label.id]) {
        if (!error_) error_ = misuse("label " + std::to_string(label.id) + " bound twice");
    } else {
        // Binds to the index of the next item to be emitted. Binding after the last item makes the
        // target the End record added by finish_actions.
        labels_[label.id] = items_.size();
    }
    return *this;
}

Assembler& Assembler::jump(Label target) {
    // The branch carries offset 0 until finish_actions replaces it.
    return emit(Action{Op::Jump, BranchPayload{}}, target.id);
}

Assembler& Assembler::branch_if_true(Label target) {
    return emit(Action{Op::If, BranchPayload{}}, target.id);
}

// ---- bodies ----

BodyHandle Assembler::open_body(Action action) {
    // Remembers the item index of the body's opening record. Bodies must close in reverse order of
    // opening.
    emit(std::move(action));
    open_bodies_.push_back(items_.size() - 1);
    return BodyHandle{items_.size() - 1};
}

Assembler& Assembler::close_body(BodyHandle body, Op expected) {
    // Only the most recently opened body may be closed, so nested bodies stay properly nested.
    if (open_bodies_.empty() || open_bodies_.back() != body.item) {
        if (!error_) error_ = misuse("bodies closed out of order");
        return *this;
    }
    const Op op = items_[body.item].action.op;
    const bool function = op == Op::DefineFunction || op == Op::DefineFunction2;
    // A With must be closed by end_with and a function by end_function. Either function kind
    // accepts the function end.
    if ((expected == Op::With) != (op == Op::With) || (expected != Op::With && !function)) {
        if (!error_) error_ = misuse("body closed with the wrong kind of end");
        return *this;
    }
    open_bodies_.pop_back();
    // The body ends before the next item emitted. Its byte size is worked out during layout.
    items_[body.item].body_end = items_.size();
    return *this;
}

BodyHandle Assembler::begin_function(std::string name, std::vector<std::string> params) {
    return open_body(
        Action{Op::DefineFunction, DefineFunctionPayload{std::move(name), std::move(params), 0}});
}

BodyHandle Assembler::begin_function2(std::string name, std::vector<RegisterParam> params,
                                      Function2Options options) {
    DefineFunction2Payload payload;
    payload.name = std::move(name);
    payload.params = std::move(params);
    payload.register_count = options.register_count;
    payload.flags = options.flags;
    for (const auto& param : payload.params) {
        // Register 0 means a named local, so it is exempt. Other registers must be below
        // register_count.
        if (param.reg != 0 && param.reg >= payload.register_count && !error_) {
            error_ = misuse("parameter " + param.name + " uses register " +
                            std::to_string(param.reg) + " beyond the register count");
        }
    }
    return open_body(Action{Op::DefineFunction2, std::move(payload)});
}

Assembler& Assembler::end_function(BodyHandle body) {
    return close_body(body, Op::DefineFunction);
}

BodyHandle Assembler::begin_with() {
    return open_body(Action{Op::With, WithPayload{}});
}

Assembler& Assembler::end_with(BodyHandle body) {
    return close_body(body, Op::With);
}

Assembler& Assembler::define_function(std::string name, std::vector<std::string> params,
                                      const std::function<void(Assembler&)>& emit_body) {
    BodyHandle body = begin_function(std::move(name), std::move(params));
    emit_body(*this);
    return end_function(body);
}

Assembler& Assembler::define_function2(std::string name, std::vector<RegisterParam> params,
                                       Function2Options options,
                                       const std::function<void(Assembler&)>& emit_body) {
    BodyHandle body = begin_function2(std::move(name), std::move(params), options);
    emit_body(*this);
    // end_function serves both function kinds, since close_body accepts DefineFunction2 for a
    // function end.
    return end_function(body);
}

// ---- result ----

Result<std::vector<Action>> Assembler::finish_actions() {
    // A latched misuse error wins over every later check.
    if (error_) return *error_;
    if (!open_bodies_.empty()) return misuse("a function or With body is still open");
    // Labels that were created but never used by a branch may stay unbound. Only labels that a
    // branch refers to must be bound.
    for (std::size_t id = 0; id < labels_.size(); ++id) {
        bool used = false;
        for (const auto& item : items_) used = used || item.label == id;
        if (used && !labels_[id]) return misuse("label " + std::to_string(id) + " never bound");
    }

    // The pool goes first and the End last; labels and bodies shift by one record.
    const std::size_t shift = pool_.empty() ? 0 : 1;
    std::vector<Action> actions;
    actions.reserve(items_.size() + shift + 1);
    // The pool holds every interned string. It must come before any Push that refers to it.
    if (shift) actions.push_back(Action{Op::ConstantPool, ConstantPoolPayload{pool_}});
    for (const auto& item : items_) actions.push_back(item.action);
    // The End record gives a label bound after the last item a real record to point at.
    actions.push_back(Action{Op::End, NoPayload{}});

    // Sizes do not depend on branch offsets or body sizes: lay out once.
    std::vector<std::size_t> offsets(actions.size() + 1, 0);
    for (std::size_t i = 0; i < actions.size(); ++i) {
        std::vector<std::uint8_t> bytes;
        // Each record is encoded alone to learn its size. Branch offsets and body sizes are fixed
        // two-byte fields, so their placeholder zeros do not change the size.
        auto status = encode_action(actions[i], bytes);
        if (!status) {
            Error error = status.error();
            error.offset = offsets[i];
            error.context = "assembler";
            return error;
        }
        // `offsets[i]` is the start of record i and `offsets[i + 1]` its end. The extra slot holds
        // the total length.
        offsets[i + 1] = offsets[i] + bytes.size();
        actions[i].offset = offsets[i];
    }

    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Item& item = items_[i];
        Action& action = actions[i + shift];
        // Items sit one record later in `actions` when a pool is present, which is why shift is
        // added to every index.
        const std::size_t record_end = offsets[i + shift + 1];
        if (item.label) {
            // The label's item index is shifted the same way. A label bound after the last item
            // lands on the End record.
            const std::size_t target = offsets[*labels_[*item.label] + shift];
            const auto delta =
                static_cast<std::ptrdiff_t>(target) - static_cast<std::ptrdiff_t>(record_end);
            // The decoder reads the field as signed 16 bits, so a delta outside that range cannot
            // be stored.
            if (delta < std::numeric_limits<std::int16_t>::min() ||
                delta > std::numeric_limits<std::int16_t>::max()) {
                return Error{"branch of " + std::to_string(delta) + " bytes out of range",
                             offsets[i + shift], "assembler"};
            }
            std::get<BranchPayload>(action.payload).offset = static_cast<std::int16_t>(delta);
        }
        if (item.body_end) {
            // The body runs from this record's end to the start of the item after the body's last
            // item.
            const std::size_t size = offsets[*item.body_end + shift] - record_end;
            if (size > 0xFFFF) {
                return Error{"body of " + std::to_string(size) + " bytes exceeds 65535",
                             offsets[i + shift], "assembler"};
            }
            const auto code_size = static_cast<std::uint16_t>(size);
            if (auto* f = std::get_if<DefineFunctionPayload>(&action.payload)) {
                f->code_size = code_size;
            } else if (auto* f2 = std::get_if<DefineFunction2Payload>(&action.payload)) {
                f2->code_size = code_size;
            } else if (auto* w = std::get_if<WithPayload>(&action.payload)) {
                w->size = code_size;
            }
        }
    }
    return actions;
}

Result<std::vector<std::uint8_t>> Assembler::finish() {
    // The actions are encoded a second time, now with their real branch offsets and body sizes.
    const std::vector<Action> actions = TRY(finish_actions());
    return encode_actions(actions);
}

}  // namespace swf::avm1
