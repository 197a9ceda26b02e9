// The listing: a first pass names branch targets, a second prints records, opening an indented
// block for each function or With body and closing it where the body ends.
#include "platform/swf/avm1/disassembler.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>

namespace swf::avm1 {
namespace {

// Wraps text in double quotes so each string stays on one line. Quotes and backslashes get a
// backslash, newline, return and tab use their letter escapes, other control bytes and 0x7F become
// \xHH, and bytes from 0x80 up are copied unchanged. For example, a tab followed by byte 0x01
// comes out as "\t\x01".
std::string quote(std::string_view text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
            out += buffer;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// Prints a double in the fewest significant digits that parse back to the same value, with NaN and
// the infinities spelled out and the suffix placed after. For example, 0.1 stops at precision 1 as
// "0.1". The value 3 prints "3" and then gets ".0", so integral values still show a fraction part.
std::string number(double value, const char* suffix) {
    if (std::isnan(value)) return std::string("NaN") + suffix;
    if (std::isinf(value)) return std::string(value > 0 ? "Infinity" : "-Infinity") + suffix;
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    // The shortest form that reads back the same value.
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
        // Every finite double reads back at 17 digits, so the buffer always ends holding a form
        // that round-trips.
        if (std::strtod(buffer, nullptr) == value) break;
    }
    std::string text = buffer;
    // Exponent forms such as "1e+20" already contain 'e' and are left as they are.
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text + suffix;
}

// Zero-padded uppercase hex of at least width digits; larger values print all their digits.
std::string hex(std::uint32_t value, int width) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*X", width, value);
    return buffer;
}

// Names each table bit that is set, joined by "|", and clears it from rest. Any bits left over are
// appended as one four-digit hex group, so no set bit is dropped from the listing. Zero flags
// print as "none".
std::string flag_names(std::uint16_t flags) {
    static constexpr std::pair<std::uint16_t, const char*> kNames[] = {
        {kPreloadThis, "preload_this"},           {kSuppressThis, "suppress_this"},
        {kPreloadArguments, "preload_arguments"}, {kSuppressArguments, "suppress_arguments"},
        {kPreloadSuper, "preload_super"},         {kSuppressSuper, "suppress_super"},
        {kPreloadRoot, "preload_root"},           {kPreloadParent, "preload_parent"},
        {kPreloadGlobal, "preload_global"},
    };
    std::string out;
    std::uint16_t rest = flags;
    for (const auto& [bit, name] : kNames) {
        if (flags & bit) {
            out += out.empty() ? "" : "|";
            out += name;
            rest &= static_cast<std::uint16_t>(~bit);
        }
    }
    if (rest) out += (out.empty() ? "0x" : "|0x") + hex(rest, 4);
    return out.empty() ? "none" : out;
}

// labels_ maps target offsets to names. body_ends_ is a stack of the end offsets of the open
// bodies, with the innermost last. pool_ is the constant pool listed most recently.
class Lister {
  public:
    explicit Lister(std::span<const Action> actions) : actions_(actions) {}

    // Bodies are closed before the label at the same offset is printed, so a label where a body
    // ends sits after its closing brace. After the last record the same is done at the end offset.
    // That closes bodies running to the end and prints the label of a branch that targets just
    // past the last record.
    std::string run() {
        name_labels();
        for (const Action& action : actions_) {
            close_bodies(action.offset);
            if (auto label = labels_.find(action.offset); label != labels_.end()) {
                out_ += label->second + ":\n";
            }
            line(action);
        }
        const std::size_t end = actions_.empty() ? 0 : end_offset();
        close_bodies(end);
        if (auto label = labels_.find(end); label != labels_.end()) out_ += label->second + ":\n";
        return out_;
    }

  private:
    // The offset just past the last record, found by encoding it again; a record that fails to
    // encode is counted as one byte.
    std::size_t end_offset() const {
        const Action& last = actions_.back();
        std::vector<std::uint8_t> bytes;
        if (!encode_action(last, bytes)) return last.offset + 1;
        return last.offset + bytes.size();
    }

    // Branch offsets count from the end of the branch record, which is the next record's offset,
    // or the end offset for the last record.
    std::size_t record_end(std::size_t index) const {
        if (index + 1 < actions_.size()) return actions_[index + 1].offset;
        return end_offset();
    }

    // Gathers every non-negative branch target in an ordered map, so labels are numbered L0, L1,
    // ... by offset rather than by where the branches appear, and repeated targets share one
    // label. For example, an If ending at 0x25 with offset -13 targets 0x18.
    void name_labels() {
        std::map<std::size_t, bool> targets;
        for (std::size_t i = 0; i < actions_.size(); ++i) {
            if (auto* branch = actions_[i].as<BranchPayload>()) {
                const auto target = static_cast<std::ptrdiff_t>(record_end(i)) + branch->offset;
                if (target >= 0) targets[static_cast<std::size_t>(target)] = true;
            }
        }
        std::size_t next = 0;
        for (const auto& [offset, unused] : targets) {
            labels_[offset] = "L" + std::to_string(next++);
        }
    }

    // Every non-negative target was named by name_labels, so the "?" form with the raw number
    // appears only for a target before offset 0, such as "?-3".
    std::string label_for(std::size_t index, std::int16_t offset) const {
        const auto target = static_cast<std::ptrdiff_t>(record_end(index)) + offset;
        auto found = target >= 0 ? labels_.find(static_cast<std::size_t>(target)) : labels_.end();
        if (found == labels_.end()) return "?" + std::to_string(target);
        return found->second;
    }

    // Pops each open body whose end is at or before offset and prints its brace after the pop, at
    // the indentation of the line that opened it. The six leading spaces match the offset column
    // of four hex digits and two spaces.
    void close_bodies(std::size_t offset) {
        while (!body_ends_.empty() && body_ends_.back() <= offset) {
            body_ends_.pop_back();
            out_ += "      " + indent() + "}\n";
        }
    }

    std::string indent() const { return std::string(4 * body_ends_.size(), ' '); }

    std::string push_value(const PushValue& value) const {
        if (auto* v = std::get_if<PushString>(&value)) return quote(v->value);
        if (auto* v = std::get_if<PushFloat>(&value)) return number(v->value, "f");
        if (std::holds_alternative<PushNull>(value)) return "null";
        if (std::holds_alternative<PushUndefined>(value)) return "undefined";
        if (auto* v = std::get_if<PushRegister>(&value)) return "r" + std::to_string(v->index);
        if (auto* v = std::get_if<PushBool>(&value)) return v->value ? "true" : "false";
        if (auto* v = std::get_if<PushDouble>(&value)) return number(v->value, "");
        if (auto* v = std::get_if<PushInt>(&value)) return std::to_string(v->value);
        // Constant indices resolve against the last ConstantPool record listed before this one. An
        // index outside that pool, or any index before a pool appears, shows as pool[n]?.
        const auto& constant = std::get<PushConstant>(value);
        if (constant.index < pool_.size()) return quote(pool_[constant.index]);
        return "pool[" + std::to_string(constant.index) + "]?";
    }

    void line(const Action& action) {
        // The position of this record, found by pointer difference, so action must be an element
        // of actions_.
        const std::size_t index = static_cast<std::size_t>(&action - actions_.data());
        std::string text = hex(static_cast<std::uint32_t>(action.offset), 4) + "  " + indent();
        text += op_name(action.op);
        // Names not in the table are followed by their code in two hex digits.
        if (op_name(action.op) == "Unknown")
            text += "(0x" + hex(static_cast<int>(action.op), 2) + ")";
        std::optional<std::size_t> opens;  // body size, when this record opens one
        const Payload& p = action.payload;
        if (auto* v = std::get_if<GotoFramePayload>(&p)) {
            text += " " + std::to_string(v->frame);
        } else if (auto* v = std::get_if<GetUrlPayload>(&p)) {
            text += " " + quote(v->url) + " " + quote(v->target);
        } else if (auto* v = std::get_if<StoreRegisterPayload>(&p)) {
            text += " r" + std::to_string(v->index);
        } else if (auto* v = std::get_if<ConstantPoolPayload>(&p)) {
            // Later PushConstant values use this pool until another ConstantPool record replaces
            // it.
            pool_ = v->strings;
            for (const auto& s : v->strings) text += " " + quote(s);
        } else if (auto* v = std::get_if<WaitForFramePayload>(&p)) {
            // Only WaitForFrame prints a frame number; WaitForFrame2 prints just the skip count.
            if (action.op == Op::WaitForFrame) text += " frame " + std::to_string(v->frame);
            text += " skip " + std::to_string(v->skip_count);
        } else if (auto* v = std::get_if<StringPayload>(&p)) {
            text += " " + quote(v->value);
        } else if (auto* v = std::get_if<DefineFunctionPayload>(&p)) {
            text += " " + quote(v->name) + " (";
            for (std::size_t i = 0; i < v->params.size(); ++i) {
                text += (i ? ", " : "") + v->params[i];
            }
            text += ")";
            opens = v->code_size;
        } else if (auto* v = std::get_if<DefineFunction2Payload>(&p)) {
            text += " " + quote(v->name) + " (";
            for (std::size_t i = 0; i < v->params.size(); ++i) {
                text += i ? ", " : "";
                // Register 0 prints the bare name; any other register prints as rN:name.
                if (v->params[i].reg) text += "r" + std::to_string(v->params[i].reg) + ":";
                text += v->params[i].name;
            }
            text += ") registers " + std::to_string(v->register_count) + " " + flag_names(v->flags);
            opens = v->code_size;
        } else if (auto* v = std::get_if<TryPayload>(&p)) {
            // Try sizes are printed as plain numbers; no indented block is opened for them.
            text += " try " + std::to_string(v->try_size) + " catch " +
                    std::to_string(v->catch_size) + " finally " + std::to_string(v->finally_size);
            text += v->catch_in_register() ? " into r" + std::to_string(v->catch_register)
                                           : " into " + quote(v->catch_name);
        } else if (auto* v = std::get_if<WithPayload>(&p)) {
            opens = v->size;
        } else if (auto* v = std::get_if<PushPayload>(&p)) {
            for (std::size_t i = 0; i < v->values.size(); ++i) {
                text += (i ? ", " : " ") + push_value(v->values[i]);
            }
        } else if (auto* v = std::get_if<BranchPayload>(&p)) {
            text += " " + label_for(index, v->offset);
        } else if (auto* v = std::get_if<GetUrl2Payload>(&p)) {
            static constexpr const char* kMethods[] = {"none", "GET", "POST", "method3"};
            // The low two bits pick the method name, and all four values have an entry, so the
            // index stays in range.
            text += std::string(" send ") + kMethods[v->flags & 3];
            if (v->load_target()) text += " into_clip";
            if (v->load_variables()) text += " variables";
        } else if (auto* v = std::get_if<GotoFrame2Payload>(&p)) {
            text += v->play ? " and play" : " and stop";
            if (v->has_scene_bias) text += " bias " + std::to_string(v->scene_bias);
        } else if (auto* v = std::get_if<RawPayload>(&p)) {
            text += " [";
            for (std::size_t i = 0; i < v->bytes.size(); ++i) {
                text += (i ? " " : "") + hex(v->bytes[i], 2);
            }
            text += "]";
        }
        // A body ends at its size past the end of the opening record. For example, a
        // DefineFunction ending at 0x20 with code_size 5 closes before the first record at 0x25 or
        // later. An empty body prints {} and pushes nothing, so no brace line follows.
        if (opens) {
            if (*opens == 0) {
                text += " {}";
            } else {
                text += " {";
                body_ends_.push_back(record_end(index) + *opens);
            }
        }
        out_ += text + "\n";
    }

    std::span<const Action> actions_;
    std::map<std::size_t, std::string> labels_;
    std::vector<std::size_t> body_ends_;
    std::vector<std::string> pool_;
    std::string out_;
};

}  // namespace

std::string disassemble(std::span<const Action> actions) {
    return Lister(actions).run();
}

std::string disassemble(std::span<const std::uint8_t> bytes) {
    auto actions = decode_actions(bytes);
    if (!actions) return "error: " + actions.error().describe() + "\n";
    return disassemble(std::span<const Action>(*actions));
}

}  // namespace swf::avm1
