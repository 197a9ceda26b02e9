// Value conversions and comparisons with the rules of SWF 7 and later (ECMA-like), keeping
// the older rules for undefined where the movie's version asks for them.
#include <algorithm>
#include <cmath>

#include "platform/player/avm1/interpreter.h"

namespace player::avm1 {
namespace {

// Skips leading spaces and tabs, then tries prefixes of the text from the longest down and returns
// the first one string_to_number reads as a decimal number, or 0 when none does. For "12abc", if
// the longer prefixes are not numbers, "12" is the first that is, giving 12.
double leading_number(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    // Only the first 64 characters are ever tried, so one call costs at most 64 parses and a
    // number starting past that point is not found.
    for (std::size_t end = std::min<std::size_t>(text.size(), 64); end > 0; --end) {
        const double value = string_to_number(text.substr(0, end), NumberForms::DecimalOnly);
        if (!std::isnan(value)) return value;
    }
    return 0;
}

}  // namespace

double Interpreter::to_number(const Value& value) {
    switch (value.type()) {
        case Value::Type::Undefined:
        case Value::Type::Null:
            // Undefined and null become NaN from SWF 7 on and 0 in older movies, so undefined + 1
            // is NaN in SWF 7 and 1 in SWF 6.
            return swf_version_ >= 7 ? std::nan("") : 0.0;
        case Value::Type::Boolean:
            return value.boolean() ? 1.0 : 0.0;
        case Value::Type::Number:
            return value.number();
        case Value::Type::String: {
            const double number = string_to_number(value.string(), number_forms());
            // SWF 4 reads what it can: a number that starts the text, or 0.
            if (std::isnan(number) && swf_version_ <= 4) return leading_number(value.string());
            return number;
        }
        case Value::Type::Object: {
            // Clips and functions become NaN directly, without calling a valueOf the script may
            // have put on them.
            if (value.object()->is_clip() || value.object()->is_function()) return std::nan("");
            const Value primitive = to_primitive(value, false);
            return primitive.is_object() ? std::nan("") : to_number(primitive);
        }
    }
    return std::nan("");
}

// Objects go through to_primitive with toString tried first; undefined becomes "undefined" from
// SWF 7 on and the empty string before.
std::string Interpreter::to_string(const Value& value) {
    switch (value.type()) {
        case Value::Type::Undefined:
            return swf_version_ >= 7 ? "undefined" : "";
        case Value::Type::Null:
            return "null";
        case Value::Type::Boolean:
            return value.boolean() ? "true" : "false";
        case Value::Type::Number:
            return number_to_string(value.number());
        case Value::Type::String:
            return value.string();
        case Value::Type::Object: {
            const Value primitive = to_primitive(value, true);
            return primitive.is_object() ? "[object Object]" : to_string(primitive);
        }
    }
    return {};
}

// A string is moved out of the value rather than copied; any other type is handled by the const
// overload.
std::string Interpreter::to_string(Value&& value) {
    if (value.is_string()) return std::move(value).take_string();
    return to_string(static_cast<const Value&>(value));
}

bool Interpreter::to_boolean(const Value& value) const {
    switch (value.type()) {
        case Value::Type::Undefined:
        case Value::Type::Null:
            return false;
        case Value::Type::Boolean:
            return value.boolean();
        case Value::Type::Number:
            return value.number() != 0 && !std::isnan(value.number());
        case Value::Type::String: {
            // From SWF 7 on a string is true when not empty, so "0" is true; older movies read the
            // string as a number, so there "0" or text that is not a number is false.
            if (swf_version_ >= 7) return !value.string().empty();
            const double number = string_to_number(value.string(), number_forms());
            return number != 0 && !std::isnan(number);
        }
        case Value::Type::Object:
            return true;
    }
    return false;
}

// Clips become their dot path (empty once detached) and functions "[type Function]". Other objects
// call valueOf, then toString (the other way round when prefer_string), taking the first result
// that is not an object, and fall back to "[object Object]". to_number asks without preference,
// to_string with it.
Value Interpreter::to_primitive(const Value& value, bool prefer_string) {
    if (!value.is_object()) return value;
    const ObjectPtr& object = value.object();
    if (object->is_clip()) return object->detached ? std::string() : clip_dot_path(object->clip);
    if (object->is_function()) return std::string("[type Function]");
    const char* order[2] = {"valueOf", "toString"};
    if (prefer_string) std::swap(order[0], order[1]);
    for (const char* method : order) {
        const Value function = get_member(object, method);
        if (function.is_object() && function.object()->is_function()) {
            Value result = call(function, value, {});
            if (!result.is_object()) return result;
        }
    }
    return std::string("[object Object]");
}

std::string Interpreter::type_of(const Value& value) const {
    switch (value.type()) {
        case Value::Type::Undefined:
            return "undefined";
        case Value::Type::Null:
            return "null";
        case Value::Type::Boolean:
            return "boolean";
        case Value::Type::Number:
            return "number";
        case Value::Type::String:
            return "string";
        case Value::Type::Object:
            if (value.object()->is_clip()) {
                // Buttons report "object"; every other clip reports "movieclip".
                return host_.is_button(value.object()->clip) ? "object" : "movieclip";
            }
            if (value.object()->is_function()) return "function";
            return "object";
    }
    return "undefined";
}

bool Interpreter::instance_of(const Value& value, const Value& constructor) {
    if (!value.is_object() || !constructor.is_object()) return false;
    const Value prototype = get_member(constructor.object(), "prototype");
    if (!prototype.is_object()) return false;
    const Object* wanted = prototype.object().get();
    // Each prototype on the chain, and the interfaces each one declares (interfaces may
    // extend interfaces): bounded, as scripts can make chains loop.
    std::vector<const Object*> pending;
    // The chain starts at the value's own __proto__, not the value, and at most 256 links are
    // collected, so a looping chain still ends.
    for (const Object* at = value.object()->proto.get(); at && pending.size() < 256;
         at = at->proto.get()) {
        pending.push_back(at);
    }
    // Interface prototypes are appended to the same list as they are met, so the scan runs
    // breadth-first over them; the cap of 1024 entries stops interfaces that declare each other
    // from growing the list forever.
    for (std::size_t i = 0; i < pending.size() && i < 1024; ++i) {
        const Object* at = pending[i];
        if (at == wanted) return true;
        for (const ObjectPtr& interface : at->interfaces) {
            const Value declared = get_member(interface, "prototype");
            if (declared.is_object()) pending.push_back(declared.object().get());
        }
    }
    return false;
}

bool Interpreter::strict_equals(const Value& a, const Value& b) {
    if (a.type() != b.type()) return false;
    switch (a.type()) {
        case Value::Type::Undefined:
        case Value::Type::Null:
            return true;
        case Value::Type::Boolean:
            return a.boolean() == b.boolean();
        case Value::Type::Number:
            // Numbers compare with the double ==, so NaN never equals itself, and objects are
            // equal only when they are the same object.
            return a.number() == b.number();
        case Value::Type::String:
            return a.string() == b.string();
        case Value::Type::Object:
            return a.object() == b.object();
    }
    return false;
}

// The steps run in a fixed order: same type compares strictly; undefined and null equal only each
// other; a boolean becomes a number and the comparison repeats; number against string compares as
// numbers; object against primitive compares their primitives. For true == "1": true becomes 1,
// then 1 and "1" compare as numbers.
bool Interpreter::loose_equals(const Value& a, const Value& b) {
    using Type = Value::Type;
    if (a.type() == b.type()) return strict_equals(a, b);
    const auto nullish = [](const Value& v) { return v.is_undefined() || v.is_null(); };
    if (nullish(a) || nullish(b)) return nullish(a) && nullish(b);
    if (a.is_bool() || b.is_bool()) {
        const Value na = a.is_bool() ? Value(to_number(a)) : a;
        const Value nb = b.is_bool() ? Value(to_number(b)) : b;
        return loose_equals(na, nb);
    }
    if ((a.type() == Type::Number && b.type() == Type::String) ||
        (a.type() == Type::String && b.type() == Type::Number)) {
        return to_number(a) == to_number(b);
    }
    if (a.is_object() != b.is_object()) {
        const Value pa = to_primitive(a, false);
        const Value pb = to_primitive(b, false);
        if (pa.is_object() || pb.is_object()) return false;
        return loose_equals(pa, pb);
    }
    return false;
}

// Returns undefined when either side is NaN after conversion, otherwise a boolean. Two strings
// compare by std::string's <, byte by byte; `swapped` lets a greater-than reuse this with its
// operands exchanged.
Value Interpreter::less_than(const Value& left, const Value& right, bool swapped) {
    // The left operand converts first whichever way the comparison goes.
    const Value first = to_primitive(left, false);
    const Value second = to_primitive(right, false);
    const Value& pa = swapped ? second : first;
    const Value& pb = swapped ? first : second;
    if (pa.is_string() && pb.is_string()) return pa.string() < pb.string();
    const double na = to_number(pa);
    const double nb = to_number(pb);
    if (std::isnan(na) || std::isnan(nb)) return Value{};
    return na < nb;
}

}  // namespace player::avm1
