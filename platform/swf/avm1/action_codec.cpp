// Decoding and encoding action records: each payload is read through a reader limited to the
// record's declared length, so a bad length never reaches the next record.
#include <bit>
#include <cstring>
#include <optional>
#include <unordered_set>

#include "platform/swf/avm1/actions.h"

namespace swf::avm1 {
namespace {

// ---- reading ----

// Reads little-endian fields from one record's payload; every read is bounds-checked.
class PayloadReader {
  public:
    // Keeps the record's payload bytes, the absolute offset where that payload starts in the whole
    // buffer, and the op name. Errors can then name the action and point at the exact byte in the
    // input, not just at a position inside the payload.
    PayloadReader(std::span<const std::uint8_t> bytes, std::size_t base_offset, std::string_view op)
        : bytes_(bytes), base_(base_offset), op_(op) {}

    // Each read checks the remaining length before touching the bytes and returns the
    // short-payload error instead of reading past the span. A failed read does not advance the
    // position.
    Result<std::uint8_t> u8() {
        if (remaining() < 1) return short_error();
        return bytes_[pos_++];
    }
    Result<std::uint16_t> u16() {
        if (remaining() < 2) return short_error();
        // Low byte first. For example, bytes 0x34 0x12 give 0x1234.
        std::uint16_t value = bytes_[pos_] | (bytes_[pos_ + 1] << 8);
        pos_ += 2;
        return value;
    }
    Result<std::uint32_t> u32() {
        if (remaining() < 4) return short_error();
        std::uint32_t value = 0;
        // Walks from the highest byte down, shifting each one in. For bytes 0x78 0x56 0x34 0x12
        // this builds 0x12345678.
        for (int i = 3; i >= 0; --i) value = (value << 8) | bytes_[pos_ + i];
        pos_ += 4;
        return value;
    }
    // Scans for the NUL inside this payload only. A string cannot run on into the next record's
    // bytes.
    Result<std::string> string() {
        const std::size_t start = pos_;
        while (pos_ < bytes_.size() && bytes_[pos_] != 0) ++pos_;
        // Reaching the payload end without a NUL fails. The error points at the string's first
        // byte, not at the end.
        if (pos_ == bytes_.size()) {
            return error_at(start, "string not terminated inside the payload");
        }
        std::string value(reinterpret_cast<const char*>(bytes_.data() + start), pos_ - start);
        // The NUL is consumed but not kept. The next field starts right after it.
        ++pos_;  // the terminator
        return value;
    }

    // The record's declared length bounds reading. After the fields are read this must be zero, or
    // the decoder rejects the record.
    std::size_t remaining() const { return bytes_.size() - pos_; }
    std::size_t position() const { return pos_; }
    Error error(std::string message) const { return error_at(pos_, std::move(message)); }
    // Adds the payload's base offset to `pos`. For a payload starting at buffer offset 40, a fault
    // at payload byte 3 is reported at 43.
    Error error_at(std::size_t pos, std::string message) const {
        return Error{std::string(op_) + ": " + message, base_ + pos, "action record"};
    }

  private:
    Error short_error() const { return error("payload shorter than its fields"); }

    // A view into the caller's buffer, so the buffer must outlive the reader.
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    std::size_t base_;
    // A view as well. It comes from op_name, whose result is used here only while the reader
    // lives.
    std::string_view op_;
};

// Reads one tagged value: a type byte, then that type's fields. Errors about the type or a bad
// boolean are reported at the type byte.
Result<PushValue> read_push_value(PayloadReader& in) {
    const std::size_t start = in.position();
    const std::uint8_t type = TRY(in.u8());
    switch (type) {
        case 0:
            return PushValue{PushString{TRY(in.string())}};
        case 1:
            return PushValue{PushFloat{std::bit_cast<float>(TRY(in.u32()))}};
        case 2:
            return PushValue{PushNull{}};
        case 3:
            return PushValue{PushUndefined{}};
        case 4:
            return PushValue{PushRegister{TRY(in.u8())}};
        case 5: {
            const std::uint8_t flag = TRY(in.u8());
            // Only 0 and 1 are accepted. Any other byte fails, rather than being read as true.
            if (flag > 1) return in.error_at(start, "boolean push value is neither 0 nor 1");
            return PushValue{PushBool{flag == 1}};
        }
        case 6: {
            // The double is stored as its high word then its low word, each little-endian. Both
            // halves are widened to 64 bits so the shift by 32 keeps the high bits.
            const std::uint64_t high = TRY(in.u32());
            const std::uint64_t low = TRY(in.u32());
            return PushValue{PushDouble{std::bit_cast<double>((high << 32) | low)}};
        }
        case 7:
            // The unsigned word is reinterpreted as two's complement. For example, 0xFFFFFFFF
            // gives -1.
            return PushValue{PushInt{static_cast<std::int32_t>(TRY(in.u32()))}};
        case 8:
            // Type 8 records a one-byte index and type 9 a two-byte one. The wide flag keeps the
            // form so re-encoding writes the same bytes.
            return PushValue{PushConstant{TRY(in.u8()), false}};
        case 9:
            return PushValue{PushConstant{TRY(in.u16()), true}};
        default:
            return in.error_at(start, "unknown push value type " + std::to_string(type));
    }
}

// Reads the fields for one known code in the order the format lays them out. The caller then
// requires every payload byte to have been used.
Result<Payload> read_payload(Op op, PayloadReader& in) {
    switch (op) {
        case Op::GotoFrame:
            return Payload{GotoFramePayload{TRY(in.u16())}};
        case Op::GetUrl: {
            GetUrlPayload p;
            p.url = TRY(in.string());
            p.target = TRY(in.string());
            return Payload{std::move(p)};
        }
        case Op::StoreRegister:
            return Payload{StoreRegisterPayload{TRY(in.u8())}};
        case Op::ConstantPool: {
            ConstantPoolPayload p;
            const std::uint16_t count = TRY(in.u16());
            // Each pooled string takes at least its terminator byte. So no more than `remaining()`
            // strings can fit, and a large count cannot force a large reservation.
            p.strings.reserve(std::min<std::size_t>(count, in.remaining()));
            for (std::uint16_t i = 0; i < count; ++i) p.strings.push_back(TRY(in.string()));
            return Payload{std::move(p)};
        }
        case Op::WaitForFrame: {
            WaitForFramePayload p;
            p.frame = TRY(in.u16());
            p.skip_count = TRY(in.u8());
            return Payload{p};
        }
        case Op::WaitForFrame2:
            // WaitForFrame2 takes its frame from the stack. Only the skip count is in the payload,
            // and the frame field stays 0.
            return Payload{WaitForFramePayload{0, TRY(in.u8())}};
        case Op::SetTarget:
        case Op::GoToLabel:
            return Payload{StringPayload{TRY(in.string())}};
        case Op::DefineFunction: {
            DefineFunctionPayload p;
            p.name = TRY(in.string());
            const std::uint16_t count = TRY(in.u16());
            // A count whose strings do not fit stops on the first unterminated or missing string
            // through TRY.
            for (std::uint16_t i = 0; i < count; ++i) p.params.push_back(TRY(in.string()));
            p.code_size = TRY(in.u16());
            return Payload{std::move(p)};
        }
        case Op::DefineFunction2: {
            DefineFunction2Payload p;
            p.name = TRY(in.string());
            const std::uint16_t count = TRY(in.u16());
            // The register count and flags come between the parameter count and the parameters
            // themselves. The count read above is used only by the loop below.
            p.register_count = TRY(in.u8());
            p.flags = TRY(in.u16());
            for (std::uint16_t i = 0; i < count; ++i) {
                RegisterParam param;
                param.reg = TRY(in.u8());
                param.name = TRY(in.string());
                p.params.push_back(std::move(param));
            }
            p.code_size = TRY(in.u16());
            return Payload{std::move(p)};
        }
        case Op::Try: {
            TryPayload p;
            p.flags = TRY(in.u8());
            p.try_size = TRY(in.u16());
            p.catch_size = TRY(in.u16());
            p.finally_size = TRY(in.u16());
            // Flag bit 2 picks which catch field follows. A register byte or a name string is
            // read, never both.
            if (p.catch_in_register()) {
                p.catch_register = TRY(in.u8());
            } else {
                p.catch_name = TRY(in.string());
            }
            return Payload{std::move(p)};
        }
        case Op::With:
            return Payload{WithPayload{TRY(in.u16())}};
        case Op::Push: {
            PushPayload p;
            // A Push record with an empty payload is rejected. Otherwise each loop pass reads one
            // tagged value until the payload is used up.
            if (in.remaining() == 0) return in.error("push of no values");
            while (in.remaining() > 0) p.values.push_back(TRY(read_push_value(in)));
            return Payload{std::move(p)};
        }
        case Op::Jump:
        case Op::If:
            // The 16-bit field is taken as signed, so 0xFFFB becomes -5, a backward branch.
            return Payload{BranchPayload{static_cast<std::int16_t>(TRY(in.u16()))}};
        case Op::GetUrl2:
            return Payload{GetUrl2Payload{TRY(in.u8())}};
        case Op::GotoFrame2: {
            GotoFrame2Payload p;
            const std::uint8_t flags = TRY(in.u8());
            // Bit 0 is play and bit 1 says a scene bias follows. The upper six bits are kept in
            // `reserved` so encoding restores the byte exactly.
            p.play = (flags & 0x01) != 0;
            p.has_scene_bias = (flags & 0x02) != 0;
            p.reserved = flags >> 2;
            if (p.has_scene_bias) p.scene_bias = TRY(in.u16());
            return Payload{p};
        }
        // Known codes from 0x80 up with no case here read nothing. The caller's leftover check
        // then requires their declared length to be 0.
        default:
            return Payload{NoPayload{}};
    }
}

// Where a record's body (function, With block, try blocks) ends, if it has one.
std::optional<std::size_t> body_end(const Action& action, std::size_t record_end) {
    // Bodies follow their record directly, so each end is the record's end plus the declared
    // sizes.
    if (auto* f = action.as<DefineFunctionPayload>()) return record_end + f->code_size;
    if (auto* f = action.as<DefineFunction2Payload>()) return record_end + f->code_size;
    if (auto* w = action.as<WithPayload>()) return record_end + w->size;
    if (auto* t = action.as<TryPayload>()) {
        // A Try's three blocks are laid out back to back. Their sizes add up to one span after the
        // record.
        return record_end + t->try_size + t->catch_size + t->finally_size;
    }
    return std::nullopt;
}

// ---- writing ----

void put_u8(std::vector<std::uint8_t>& out, std::uint8_t value) {
    // The helpers write little-endian, matching what PayloadReader reads.
    out.push_back(value);
}
void put_u16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(value & 0xFF);
    out.push_back(value >> 8);
}
void put_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back((value >> (8 * i)) & 0xFF);
}
// A NUL inside the value would end the string early when read back, so such a value fails. The
// offset 0 here is replaced by encode_actions with the record's start.
Status put_string(std::vector<std::uint8_t>& out, const std::string& value, Op op) {
    if (value.find('\0') != std::string::npos) {
        return Error{std::string(op_name(op)) + ": string holds a NUL byte", 0, "action record"};
    }
    out.insert(out.end(), value.begin(), value.end());
    out.push_back(0);
    return Ok{};
}
// Counts are written as 16 bits. 65536 entries or more cannot be represented and fail rather than
// wrapping.
Status put_count(std::vector<std::uint8_t>& out, std::size_t count, Op op) {
    if (count > 0xFFFF) {
        return Error{std::string(op_name(op)) + ": more than 65535 entries", 0, "action record"};
    }
    put_u16(out, static_cast<std::uint16_t>(count));
    return Ok{};
}

// Writes the type byte, then the fields, mirroring read_push_value type by type.
Status put_push_value(std::vector<std::uint8_t>& out, const PushValue& value) {
    struct Writer {
        std::vector<std::uint8_t>& out;
        Status operator()(const PushString& v) {
            put_u8(out, 0);
            return put_string(out, v.value, Op::Push);
        }
        Status operator()(const PushFloat& v) {
            put_u8(out, 1);
            put_u32(out, std::bit_cast<std::uint32_t>(v.value));
            return Ok{};
        }
        Status operator()(const PushNull&) {
            put_u8(out, 2);
            return Ok{};
        }
        Status operator()(const PushUndefined&) {
            put_u8(out, 3);
            return Ok{};
        }
        Status operator()(const PushRegister& v) {
            put_u8(out, 4);
            put_u8(out, v.index);
            return Ok{};
        }
        Status operator()(const PushBool& v) {
            put_u8(out, 5);
            put_u8(out, v.value ? 1 : 0);
            return Ok{};
        }
        Status operator()(const PushDouble& v) {
            // The high word goes first, then the low word, as read_push_value expects for type 6.
            const auto bits = std::bit_cast<std::uint64_t>(v.value);
            put_u8(out, 6);
            put_u32(out, static_cast<std::uint32_t>(bits >> 32));
            put_u32(out, static_cast<std::uint32_t>(bits));
            return Ok{};
        }
        Status operator()(const PushInt& v) {
            put_u8(out, 7);
            put_u32(out, static_cast<std::uint32_t>(v.value));
            return Ok{};
        }
        Status operator()(const PushConstant& v) {
            // The one-byte form can hold only 0 to 255. A wide constant may still hold a small
            // index, and it keeps the two-byte form.
            if (!v.wide && v.index > 0xFF) {
                return Error{
                    "Push: constant index " + std::to_string(v.index) + " needs the two-byte form",
                    0, "action record"};
            }
            put_u8(out, v.wide ? 9 : 8);
            if (v.wide) {
                put_u16(out, v.index);
            } else {
                put_u8(out, static_cast<std::uint8_t>(v.index));
            }
            return Ok{};
        }
    };
    // The visitor covers each PushValue alternative, so every value gets a writer.
    return std::visit(Writer{out}, value);
}

// Picks the writer by payload kind, not by op. The op is used for WaitForFrame's extra field and
// for error text. A NoPayload writes nothing.
Status put_payload(std::vector<std::uint8_t>& out, Op op, const Payload& payload) {
    if (auto* p = std::get_if<GotoFramePayload>(&payload)) {
        put_u16(out, p->frame);
    } else if (auto* p = std::get_if<GetUrlPayload>(&payload)) {
        TRY(put_string(out, p->url, op));
        TRY(put_string(out, p->target, op));
    } else if (auto* p = std::get_if<StoreRegisterPayload>(&payload)) {
        put_u8(out, p->index);
    } else if (auto* p = std::get_if<ConstantPoolPayload>(&payload)) {
        TRY(put_count(out, p->strings.size(), op));
        for (const auto& s : p->strings) TRY(put_string(out, s, op));
    } else if (auto* p = std::get_if<WaitForFramePayload>(&payload)) {
        // The same payload kind serves both WaitForFrame codes. Only WaitForFrame writes the
        // frame, so WaitForFrame2's frame field is dropped.
        if (op == Op::WaitForFrame) put_u16(out, p->frame);
        put_u8(out, p->skip_count);
    } else if (auto* p = std::get_if<StringPayload>(&payload)) {
        TRY(put_string(out, p->value, op));
    } else if (auto* p = std::get_if<DefineFunctionPayload>(&payload)) {
        TRY(put_string(out, p->name, op));
        TRY(put_count(out, p->params.size(), op));
        for (const auto& s : p->params) TRY(put_string(out, s, op));
        put_u16(out, p->code_size);
    } else if (auto* p = std::get_if<DefineFunction2Payload>(&payload)) {
        TRY(put_string(out, p->name, op));
        TRY(put_count(out, p->params.size(), op));
        put_u8(out, p->register_count);
        put_u16(out, p->flags);
        for (const auto& param : p->params) {
            put_u8(out, param.reg);
            TRY(put_string(out, param.name, op));
        }
        put_u16(out, p->code_size);
    } else if (auto* p = std::get_if<TryPayload>(&payload)) {
        put_u8(out, p->flags);
        put_u16(out, p->try_size);
        put_u16(out, p->catch_size);
        put_u16(out, p->finally_size);
        if (p->catch_in_register()) {
            put_u8(out, p->catch_register);
        } else {
            TRY(put_string(out, p->catch_name, op));
        }
    } else if (auto* p = std::get_if<WithPayload>(&payload)) {
        put_u16(out, p->size);
    } else if (auto* p = std::get_if<PushPayload>(&payload)) {
        // Mirrors the decoder, which rejects an empty Push.
        if (p->values.empty()) return Error{"Push: no values", 0, "action record"};
        for (const auto& value : p->values) TRY(put_push_value(out, value));
    } else if (auto* p = std::get_if<BranchPayload>(&payload)) {
        // Stored as the two's complement bits, so -5 is written as 0xFFFB.
        put_u16(out, static_cast<std::uint16_t>(p->offset));
    } else if (auto* p = std::get_if<GetUrl2Payload>(&payload)) {
        put_u8(out, p->flags);
    } else if (auto* p = std::get_if<GotoFrame2Payload>(&payload)) {
        // Only six bits are left above the two flag bits, so reserved values above 0x3F cannot be
        // stored.
        if (p->reserved > 0x3F) return Error{"GotoFrame2: reserved bits out of range", 0, ""};
        put_u8(out, static_cast<std::uint8_t>((p->reserved << 2) | (p->has_scene_bias ? 2 : 0) |
                                              (p->play ? 1 : 0)));
        if (p->has_scene_bias) put_u16(out, p->scene_bias);
    } else if (auto* p = std::get_if<RawPayload>(&payload)) {
        // Unknown codes are written back byte for byte as they were read.
        out.insert(out.end(), p->bytes.begin(), p->bytes.end());
    }
    return Ok{};
}

}  // namespace

// Decodes in one forward pass and collects branch targets and body ends on the way. They are
// checked only afterwards, because a forward target's record is not known until the whole buffer
// is split.
Result<std::vector<Action>> decode_actions(std::span<const std::uint8_t> bytes) {
    std::vector<Action> actions;
    // Branch targets are stored as absolute offsets. The record's own offset is kept for the error
    // position.
    std::vector<std::size_t> body_ends;  // ends of function/With/Try bodies, checked below
    std::vector<std::pair<std::size_t, std::size_t>> branches;  // (record offset, target)
    std::size_t pos = 0;
    // An End record does not stop the loop; decoding goes on to the last byte of the buffer.
    while (pos < bytes.size()) {
        Action action;
        action.offset = pos;
        const std::uint8_t code = bytes[pos];
        // Any byte becomes an Op, even one the enum does not list. is_known_op decides below
        // whether its payload is parsed.
        action.op = static_cast<Op>(code);
        std::size_t record_end = pos + 1;
        if (has_payload(code)) {
            // A payload record needs the code byte plus a two-byte length.
            if (bytes.size() - pos < 3) {
                return Error{"record header cut short", pos, "action record"};
            }
            // The length is little-endian, as in PayloadReader::u16.
            const std::size_t length = bytes[pos + 1] | (bytes[pos + 2] << 8);
            // The size test is written as a subtraction so a large length cannot overflow a sum.
            // The size is at least pos + 3 here, so the left side cannot wrap.
            if (bytes.size() - pos - 3 < length) {
                return Error{std::string(op_name(action.op)) + ": payload of " +
                                 std::to_string(length) + " bytes runs past the end of the data",
                             pos, "action record"};
            }
            const auto payload_bytes = bytes.subspan(pos + 3, length);
            record_end = pos + 3 + length;
            // A code from 0x80 up that the model does not list keeps its bytes as they are, so
            // re-encoding reproduces them.
            if (!is_known_op(code)) {
                action.payload = RawPayload{{payload_bytes.begin(), payload_bytes.end()}};
            } else {
                // The reader sees only this record's declared bytes. A field that overruns fails
                // here instead of reading the next record.
                PayloadReader in(payload_bytes, pos + 3, op_name(action.op));
                action.payload = TRY(read_payload(action.op, in));
                // A payload longer than its fields is rejected, so a decoded record always
                // re-encodes to the same length.
                if (in.remaining() != 0) {
                    return in.error(std::to_string(in.remaining()) +
                                    " bytes left over after the payload's fields");
                }
            }
        }
        // The end may equal the buffer size. Whether it falls on a record boundary is checked
        // after the loop.
        if (auto end = body_end(action, record_end)) {
            if (*end > bytes.size()) {
                return Error{
                    std::string(op_name(action.op)) + ": body runs past the end of the data", pos,
                    "action record"};
            }
            body_ends.push_back(*end);
        }
        if (auto* branch = action.as<BranchPayload>()) {
            // Offsets count from the record's end. For example, a 5-byte Jump at offset 10 ends at
            // 15, and offset -5 targets 10, its own start.
            const auto target = static_cast<std::ptrdiff_t>(record_end) + branch->offset;
            // Signed arithmetic lets a negative result be caught. The buffer end itself is an
            // allowed target.
            if (target < 0 || target > static_cast<std::ptrdiff_t>(bytes.size())) {
                return Error{std::string(op_name(action.op)) + ": branch target outside the data",
                             pos, "action record"};
            }
            branches.emplace_back(pos, static_cast<std::size_t>(target));
        }
        actions.push_back(std::move(action));
        pos = record_end;
    }

    // Targets and body ends are valid only at a record start or at the buffer's end. The end is
    // added to the set for that reason.
    std::unordered_set<std::size_t> starts;
    for (const auto& action : actions) starts.insert(action.offset);
    starts.insert(bytes.size());
    // A target inside a record's header or payload fails. The error points at the branching
    // record.
    for (const auto& [offset, target] : branches) {
        if (!starts.count(target)) {
            return Error{
                "branch into the middle of a record (target " + std::to_string(target) + ")",
                offset, "action record"};
        }
    }
    for (std::size_t end : body_ends) {
        if (!starts.count(end)) {
            return Error{
                "a function or block body ends inside a record (at " + std::to_string(end) + ")",
                end, "action record"};
        }
    }
    return actions;
}

// Writes one record onto the end of `out`. On failure the bytes already appended are left in
// `out`.
Status encode_action(const Action& action, std::vector<std::uint8_t>& out) {
    const auto code = static_cast<std::uint8_t>(action.op);
    // Rejects a payload whose kind does not belong to the op. put_payload picks its writer by kind
    // alone.
    if (!payload_fits(action.op, action.payload)) {
        return Error{std::string(op_name(action.op)) + ": payload kind does not belong to the code",
                     0, "action record"};
    }
    out.push_back(code);
    if (!has_payload(code)) return Ok{};
    // The length is not known until the payload is written. Two zero bytes hold its place, and the
    // real length is filled in afterwards.
    const std::size_t length_at = out.size();
    put_u16(out, 0);
    TRY(put_payload(out, action.op, action.payload));
    // This counts only the payload, excluding the code byte and the two length bytes.
    const std::size_t length = out.size() - length_at - 2;
    if (length > 0xFFFF) {
        return Error{std::string(op_name(action.op)) + ": payload of " + std::to_string(length) +
                         " bytes exceeds 65535",
                     0, "action record"};
    }
    // Patches the length little-endian, over the placeholder.
    out[length_at] = length & 0xFF;
    out[length_at + 1] = length >> 8;
    return Ok{};
}

// Stops at the first record that fails. No End record is appended.
Result<std::vector<std::uint8_t>> encode_actions(std::span<const Action> actions) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const std::size_t start = out.size();
        auto status = encode_action(actions[i], out);
        if (!status) {
            Error error = status.error();
            // Errors from the helpers carry offset 0. They are given the failing record's byte
            // offset in the output and its index.
            error.offset = start;
            error.context = "action " + std::to_string(i);
            return error;
        }
    }
    return out;
}

}  // namespace swf::avm1
