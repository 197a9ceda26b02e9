// The built-in objects scripts find on the global object, and what their files share. Here:
// Object, Function and the global functions; each other class has a file of its own.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "platform/player/avm1/builtin_kit.h"

namespace player::avm1 {

namespace builtins {

// Installs a native function as a DontEnum property of owner, so for-in skips it; the property is
// still writable and deletable.
void method(Interpreter& in, const ObjectPtr& owner, std::string_view name,
            NativeFunction function) {
    owner->define_own(name, in.new_native_function(std::move(function)), kDontEnum);
}

void constant(const ObjectPtr& owner, std::string_view name, Value value) {
    // These flags make the value hidden, undeletable and read only.
    owner->define_own(name, std::move(value), kDontEnum | kDontDelete | kReadOnly);
}

// Links the two objects both ways: ctor.prototype (hidden and undeletable) and
// prototype.constructor (hidden). construct may be empty, as it is for Function.
ObjectPtr constructor(Interpreter& in, const ObjectPtr& prototype, NativeFunction call,
                      NativeFunction construct) {
    ObjectPtr ctor = in.new_native_function(std::move(call));
    ctor->native_construct = std::move(construct);
    ctor->define_own("prototype", prototype, kDontEnum | kDontDelete);
    prototype->define_own("constructor", ctor, kDontEnum);
    return ctor;
}

// Reads length through get_member and each element by its decimal name "0", "1" and so on. A
// non-object, or a NaN, infinite or non-positive length, gives no elements; a fractional length is
// truncated, so 2.7 reads two elements.
std::vector<Value> array_elements(Interpreter& in, const Value& array) {
    std::vector<Value> elements;
    if (!array.is_object()) return elements;
    const double length = in.to_number(in.get_member(array.object(), "length"));
    if (!std::isfinite(length) || length <= 0) return elements;
    const auto count = static_cast<std::size_t>(
        std::min(length, static_cast<double>(Interpreter::kMaxArrayElements)));
    elements.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        elements.push_back(in.get_member(array.object(), std::to_string(i)));
    }
    return elements;
}

Value unboxed(const Value& value) {
    // Only an object whose primitive slot holds a value is unwrapped; plain objects and primitives
    // come back as they are.
    if (value.is_object() && value.object()->primitive) return *value.object()->primitive;
    return value;
}

namespace {

double parse_int(const std::string& text, const Value& radix_value, Interpreter& in) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    double sign = 1;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') sign = -1;
        ++i;
    }
    int radix = radix_value.is_undefined() ? 0 : to_int32(in.to_number(radix_value));
    const bool hex_prefix =
        i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X');
    // A radix of 0 or a missing radix: "0x" switches to hex and skips the prefix, a 0 followed by
    // more text reads octal ("012" gives 10), and anything else is decimal. A lone "0" is decimal.
    if (radix == 0) {
        if (hex_prefix) {
            radix = 16;
            i += 2;
        } else if (i + 1 < text.size() && text[i] == '0') {
            radix = 8;  // a leading zero reads octal, as older scripts expect
        } else {
            radix = 10;
        }
    } else if (radix == 16 && hex_prefix) {
        // An explicit radix 16 still skips a "0x" prefix; other radixes read the 0 and stop at the
        // x, so parseInt("0x1A", 10) gives 0.
        i += 2;
    }
    if (radix < 2 || radix > 36) return std::nan("");
    double value = 0;
    bool any = false;
    for (; i < text.size(); ++i) {
        const int digit = digit_value(text[i]);
        // Digits are read until the first character that is not a digit below the radix: " -0x1A"
        // gives sign -1, radix 16 and digits 1 and A, so -26.
        if (digit < 0 || digit >= radix) break;
        value = value * radix + digit;
        any = true;
    }
    // If no digit was read, the result is NaN, so "0x" alone and "-" both give NaN.
    return any ? sign * value : std::nan("");
}

double parse_float(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
    // The longest prefix that reads as a decimal number.
    for (std::size_t end = text.size(); end > start; --end) {
        // Tries the longest prefix first and drops one byte at a time: "3.5px" fails as "3.5px"
        // and as "3.5p", then returns 3.5. Text that is empty after the whitespace gives NaN
        // without a call.
        const double value = string_to_number(std::string_view(text).substr(start, end - start),
                                              NumberForms::DecimalOnly);
        if (!std::isnan(value)) return value;
    }
    return std::nan("");
}

bool keeps_in_escape(unsigned char c) {
    return std::isalnum(c) != 0;
}

// Values of 16 and above are rejected as hex digits, and negative results from digit_value stay
// negative.
int hex_digit(char c) {
    const int digit = digit_value(c);
    return digit < 16 ? digit : -1;
}

}  // namespace

void install_object_and_function(Interpreter& in, const ObjectPtr& global) {
    // ---- Object ----
    const ObjectPtr& object_proto = in.object_prototype();
    // Used both when called and with new. An object argument is returned itself, a primitive that
    // has a prototype is boxed, and no argument or any other value gives a new empty object; with
    // new, self is ignored.
    const NativeFunction make_object = [](Interpreter& in, const Value&, Args args) -> Value {
        if (!args.empty() && args[0].is_object()) return args[0];
        if (!args.empty() && in.prototype_of_primitive(args[0])) return in.box(args[0]);
        return in.new_object();
    };
    const ObjectPtr object_class = constructor(in, object_proto, make_object, make_object);
    global->define_own("Object", object_class, kDontEnum);
    method(in, object_class, "registerClass", [](Interpreter& in, const Value&, Args args) {
        // Fewer than two arguments returns false and registers nothing.
        if (args.size() < 2) return Value(false);
        in.register_class(in.to_string(args[0]), args[1]);
        return Value(true);
    });
    method(in, object_proto, "toString",
           [](Interpreter&, const Value&, Args) -> Value { return "[object Object]"; });
    method(in, object_proto, "valueOf", [](Interpreter&, const Value& self, Args) { return self; });
    method(in, object_proto, "hasOwnProperty", [](Interpreter& in, const Value& self, Args args) {
        // The lookup passes fold_case, so names match under the interpreter's case rule; a
        // primitive this gives false.
        return Value(self.is_object() && self.object()->find_property(in.to_string(arg(args, 0)),
                                                                      in.fold_case()) != nullptr);
    });
    method(in, object_proto, "isPropertyEnumerable",
           [](Interpreter& in, const Value& self, Args args) {
               if (!self.is_object()) return Value(false);
               const Property* property =
                   self.object()->find_property(in.to_string(arg(args, 0)), in.fold_case());
               // Returns false when the name is missing or is hidden with DontEnum.
               return Value(property != nullptr && !(property->flags & kDontEnum));
           });
    method(in, object_proto, "isPrototypeOf", [](Interpreter&, const Value& self, Args args) {
        const Value other = arg(args, 0);
        if (!self.is_object() || !other.is_object()) return Value(false);
        // Walks other's prototype chain, starting above other itself, for at most 256 links, so a
        // cyclic chain still ends.
        int steps = 0;
        for (const Object* at = other.object()->proto.get(); at && steps < 256;
             at = at->proto.get(), ++steps) {
            if (at == self.object().get()) return Value(true);
        }
        return Value(false);
    });
    // addProperty(name, getter, setter): reads call the getter, writes the setter (none: the
    // property is read only).
    method(in, object_proto, "addProperty", [](Interpreter& in, const Value& self, Args args) {
        const std::string name = in.to_string(arg(args, 0));
        const Value getter = arg(args, 1);
        const Value setter = arg(args, 2);
        if (!self.is_object() || name.empty() || !getter.is_object() ||
            !getter.object()->is_function()) {
            return Value(false);
        }
        const bool has_setter = setter.is_object() && setter.object()->is_function();
        // The setter must be a function or null. Null makes the property read only, while an
        // undefined or other non-function setter rejects the call.
        if (!has_setter && !setter.is_null()) return Value(false);
        // The property is defined with an undefined value and flags 0, and then given the
        // accessors.
        Property& property = self.object()->define_own(name, Value{}, 0, in.fold_case());
        property.getter = getter.object();
        if (has_setter) property.setter = setter.object();
        return Value(true);
    });
    // watch(name, callback, user data): assignments to the name pass through the callback.
    method(in, object_proto, "watch", [](Interpreter& in, const Value& self, Args args) {
        const std::string name = in.to_string(arg(args, 0));
        const Value callback = arg(args, 1);
        if (!self.is_object() || name.empty() || !callback.is_object() ||
            !callback.object()->is_function()) {
            return Value(false);
        }
        Object& object = *self.object();
        // There is one watch per name: a second watch on the same name, matched under the
        // interpreter's case rule, replaces the callback and user data.
        if (Watch* existing = object.find_watch(name, in.fold_case())) {
            existing->callback = callback.object();
            existing->user_data = arg(args, 2);
        } else {
            object.watches.push_back(Watch{name, callback.object(), arg(args, 2)});
        }
        return Value(true);
    });
    method(in, object_proto, "unwatch", [](Interpreter& in, const Value& self, Args args) {
        if (!self.is_object()) return Value(false);
        const std::string name = in.to_string(arg(args, 0));
        const bool fold_case = in.fold_case();
        // Removes every watch whose name matches and returns whether any was removed.
        return Value(std::erase_if(self.object()->watches, [&](const Watch& watch) {
                         return same_name(watch.name, name, fold_case);
                     }) > 0);
    });
    method(in, object_proto, "toLocaleString",
           [](Interpreter& in, const Value& self, Args) -> Value { return in.to_string(self); });

    // ---- Function ----
    const ObjectPtr& function_proto = in.function_prototype();
    // Calling Function returns undefined, and no construct function is given.
    global->define_own(
        "Function",
        constructor(in, function_proto, [](Interpreter&, const Value&, Args) { return Value{}; }),
        kDontEnum);
    method(in, function_proto, "call", [](Interpreter& in, const Value& self, Args args) {
        // The first argument becomes this and the rest become the arguments; the empty check is
        // needed because subspan(1) on an empty span is undefined behaviour.
        return in.call(self, arg(args, 0), args.empty() ? args : args.subspan(1));
    });
    method(in, function_proto, "apply", [](Interpreter& in, const Value& self, Args args) {
        // The second argument is read as array-like; a missing or non-object one makes the call
        // with no arguments, and at most kMaxArrayElements are passed.
        const std::vector<Value> list = array_elements(in, arg(args, 1));
        return in.call(self, arg(args, 0), list);
    });
}

void install_global_functions(Interpreter& in, const ObjectPtr& global) {
    // NaN and Infinity on the global object are read-only and hidden.
    constant(global, "NaN", std::nan(""));
    constant(global, "Infinity", HUGE_VAL);
    method(in, global, "parseInt", [](Interpreter& in, const Value&, Args args) -> Value {
        return parse_int(in.to_string(arg(args, 0)), arg(args, 1), in);
    });
    method(in, global, "parseFloat", [](Interpreter& in, const Value&, Args args) -> Value {
        return parse_float(in.to_string(arg(args, 0)));
    });
    method(in, global, "isNaN", [](Interpreter& in, const Value&, Args args) -> Value {
        return std::isnan(in.to_number(arg(args, 0)));
    });
    method(in, global, "isFinite", [](Interpreter& in, const Value&, Args args) -> Value {
        return std::isfinite(in.to_number(arg(args, 0)));
    });
    method(in, global, "getTimer", [](Interpreter& in, const Value&, Args) -> Value {
        return static_cast<double>(in.milliseconds_since_start());
    });
    // Every byte but letters and digits becomes %XX.
    method(in, global, "escape", [](Interpreter& in, const Value&, Args args) -> Value {
        const std::string text = in.to_string(arg(args, 0));
        std::string out;
        // Works on bytes, so each byte of a multi-byte UTF-8 character becomes its own %XX; "a b"
        // gives "a%20b".
        for (unsigned char c : text) {
            if (keeps_in_escape(c)) {
                out += static_cast<char>(c);
            } else {
                // Four bytes hold the '%', two upper-case hex digits and the terminator.
                char code[4];
                std::snprintf(code, sizeof code, "%%%02X", c);
                out += code;
            }
        }
        return Interpreter::checked_string(std::move(out));
    });
    method(in, global, "unescape", [](Interpreter& in, const Value&, Args args) -> Value {
        const std::string text = in.to_string(arg(args, 0));
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            // The '%' must be followed by two more characters that are both hex digits; otherwise
            // the '%' is copied as is, so "%G1" and a trailing "%4" stay unchanged.
            if (text[i] == '%' && i + 2 < text.size() && hex_digit(text[i + 1]) >= 0 &&
                hex_digit(text[i + 2]) >= 0) {
                out += static_cast<char>(hex_digit(text[i + 1]) * 16 + hex_digit(text[i + 2]));
                i += 2;
            } else {
                out += text[i];
            }
        }
        return out;
    });
    // ASSetPropFlags(object, names, set, clear): names is null (every property), a list
    // "a,b" or an array of names; the low three bits are DontEnum, DontDelete, ReadOnly.
    method(in, global, "ASSetPropFlags", [](Interpreter& in, const Value&, Args args) -> Value {
        const Value target = arg(args, 0);
        if (!target.is_object()) return {};
        const Value names_value = arg(args, 1);
        // Only the low three bits of set and clear are used; a missing clear argument clears
        // nothing.
        const auto set_bits = static_cast<std::uint8_t>(to_int32(in.to_number(arg(args, 2))) & 7);
        const auto clear_bits =
            static_cast<std::uint8_t>(args.size() > 3 ? to_int32(in.to_number(args[3])) & 7 : 0);
        std::vector<std::string> names;
        // Null or undefined names select every own property. An object is read as an array of
        // names, and anything else is converted to a string and split at commas.
        const bool every = names_value.is_null() || names_value.is_undefined();
        if (names_value.is_object()) {
            for (const Value& name : array_elements(in, names_value)) {
                names.push_back(in.to_string(name));
            }
        } else if (!every) {
            const std::string list = in.to_string(names_value);
            std::size_t start = 0;
            // The loop runs until start passes the size, so a trailing comma or an empty list adds
            // an empty name: "a," gives "a" and "".
            while (start <= list.size()) {
                const std::size_t comma = std::min(list.find(',', start), list.size());
                names.push_back(list.substr(start, comma - start));
                start = comma + 1;
            }
        }
        for (const std::string& name : target.object()->own_names()) {
            const bool named = every || std::any_of(names.begin(), names.end(), [&](auto& n) {
                                   return same_name(n, name, in.fold_case());
                               });
            if (!named) continue;
            Property* property = target.object()->find_property(name);
            // Clear is applied before set, so a bit in both ends up set: flags 4 with set 1 and
            // clear 4 become 1.
            property->flags = static_cast<std::uint8_t>((property->flags & ~clear_bits) | set_bits);
        }
        return {};
    });
}

}  // namespace builtins

// Every installer adds to the same global object; Object and Function are installed first.
void install_builtin_objects(Interpreter& in, const ObjectPtr& global) {
    builtins::install_object_and_function(in, global);
    builtins::install_array(in, global);
    builtins::install_string(in, global);
    builtins::install_number_and_boolean(in, global);
    builtins::install_math(in, global);
    builtins::install_date(in, global);
    builtins::install_global_functions(in, global);
    builtins::install_clip_and_key(in, global);
}

}  // namespace player::avm1
