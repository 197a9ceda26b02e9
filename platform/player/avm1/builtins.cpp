// The built-in objects scripts find on the global object: Object, Function.prototype, Array,
// MovieClip, Key, Math and the global conversion functions.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/player/avm1/interpreter.h"

namespace player::avm1 {
namespace {

using Args = std::span<const Value>;

Value arg(Args args, std::size_t index) {
    return index < args.size() ? args[index] : Value{};
}

// Key codes scripts reach as Key.LEFT and so on.
struct KeyConstant {
    const char* name;
    int code;
};
constexpr KeyConstant kKeyConstants[] = {
    {"BACKSPACE", 8}, {"TAB", 9},     {"ENTER", 13},     {"SHIFT", 16}, {"CONTROL", 17},
    {"CAPSLOCK", 20}, {"ESCAPE", 27}, {"SPACE", 32},     {"PGUP", 33},  {"PGDN", 34},
    {"END", 35},      {"HOME", 36},   {"LEFT", 37},      {"UP", 38},    {"RIGHT", 39},
    {"DOWN", 40},     {"INSERT", 45}, {"DELETEKEY", 46},
};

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
        i += 2;
    }
    if (radix < 2 || radix > 36) return std::nan("");
    double value = 0;
    bool any = false;
    for (; i < text.size(); ++i) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'z' ? c - 'a' + 10 : 99;
        if (digit >= radix) break;
        value = value * radix + digit;
        any = true;
    }
    return any ? sign * value : std::nan("");
}

double parse_float(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
    // The longest prefix that reads as a decimal number.
    for (std::size_t end = text.size(); end > start; --end) {
        const double value = string_to_number(std::string_view(text).substr(start, end - start));
        if (!std::isnan(value)) return value;
    }
    return std::nan("");
}

std::vector<Value> array_elements(Interpreter& in, const Value& array) {
    std::vector<Value> elements;
    if (!array.is_object()) return elements;
    const double length = in.to_number(in.get_member(array.object(), "length"));
    if (!std::isfinite(length) || length <= 0) return elements;
    const auto count = static_cast<std::size_t>(std::min(length, 65536.0));
    for (std::size_t i = 0; i < count; ++i) {
        elements.push_back(in.get_member(array.object(), std::to_string(i)));
    }
    return elements;
}

}  // namespace

void install_builtin_objects(Interpreter& in, const ObjectPtr& global) {
    const auto method = [&in](const ObjectPtr& owner, const char* name, NativeFunction function) {
        owner->set_own(name, in.new_native_function(std::move(function)));
    };
    const auto constructor = [&in](const ObjectPtr& prototype, NativeFunction function) {
        ObjectPtr ctor = in.new_native_function(std::move(function));
        ctor->set_own("prototype", prototype);
        prototype->set_own("constructor", ctor);
        return ctor;
    };

    // ---- Object ----
    const ObjectPtr& object_proto = in.object_prototype_;
    global->set_own(
        "Object", constructor(object_proto, [](Interpreter& in, const Value&, Args args) -> Value {
            if (!args.empty() && args[0].is_object()) return args[0];
            return in.new_object();
        }));
    method(object_proto, "toString",
           [](Interpreter&, const Value&, Args) -> Value { return "[object Object]"; });
    method(object_proto, "valueOf", [](Interpreter&, const Value& self, Args) { return self; });
    method(object_proto, "hasOwnProperty", [](Interpreter& in, const Value& self, Args args) {
        return Value(self.is_object() &&
                     self.object()->find_own(in.to_string(arg(args, 0))) != nullptr);
    });

    // ---- Function ----
    const ObjectPtr& function_proto = in.function_prototype_;
    global->set_own("Function", constructor(function_proto, [](Interpreter&, const Value&, Args) {
                        return Value{};
                    }));
    method(function_proto, "call", [](Interpreter& in, const Value& self, Args args) {
        return in.call(self, arg(args, 0), args.empty() ? args : args.subspan(1));
    });
    method(function_proto, "apply", [](Interpreter& in, const Value& self, Args args) {
        const std::vector<Value> list = array_elements(in, arg(args, 1));
        return in.call(self, arg(args, 0), list);
    });

    // ---- Array ----
    const ObjectPtr& array_proto = in.array_prototype_;
    global->set_own(
        "Array", constructor(array_proto, [](Interpreter& in, const Value&, Args args) -> Value {
            if (args.size() == 1 && args[0].is_number()) {
                ObjectPtr array = in.new_array({});
                const double length = args[0].number();
                array->set_own("length",
                               std::isfinite(length) && length > 0 ? std::floor(length) : 0.0);
                return array;
            }
            return in.new_array(args);
        }));
    method(array_proto, "push", [](Interpreter& in, const Value& self, Args args) -> Value {
        if (!self.is_object()) return {};
        double length = in.to_number(in.get_member(self.object(), "length"));
        if (!std::isfinite(length) || length < 0) length = 0;
        for (const Value& value : args) {
            self.object()->set_own(number_to_string(length), value);
            length += 1;
        }
        self.object()->set_own("length", length);
        return length;
    });
    method(array_proto, "pop", [](Interpreter& in, const Value& self, Args) -> Value {
        if (!self.is_object()) return {};
        const double length = in.to_number(in.get_member(self.object(), "length"));
        if (!std::isfinite(length) || length < 1) return {};
        const std::string last = number_to_string(length - 1);
        Value value = in.get_member(self.object(), last);
        self.object()->remove_own(last);
        self.object()->set_own("length", length - 1);
        return value;
    });
    const NativeFunction join = [](Interpreter& in, const Value& self, Args args) -> Value {
        const std::string separator = args.empty() ? "," : in.to_string(args[0]);
        std::string out;
        const std::vector<Value> elements = array_elements(in, self);
        for (std::size_t i = 0; i < elements.size(); ++i) {
            if (i) out += separator;
            if (!elements[i].is_undefined() && !elements[i].is_null()) {
                out += in.to_string(elements[i]);
            }
            if (out.size() > Interpreter::kMaxStringBytes) {
                throw ScriptAbort{"a string grew too long in Array.join"};
            }
        }
        return out;
    };
    method(array_proto, "join", join);
    method(array_proto, "toString",
           [join](Interpreter& in, const Value& self, Args) { return join(in, self, {}); });

    // ---- conversions and globals ----
    method(global, "Number", [](Interpreter& in, const Value&, Args args) -> Value {
        return args.empty() ? 0.0 : in.to_number(args[0]);
    });
    method(global, "String", [](Interpreter& in, const Value&, Args args) -> Value {
        return args.empty() ? std::string() : in.to_string(args[0]);
    });
    method(global, "Boolean", [](Interpreter& in, const Value&, Args args) -> Value {
        return !args.empty() && in.to_boolean(args[0]);
    });
    method(global, "parseInt", [](Interpreter& in, const Value&, Args args) -> Value {
        return parse_int(in.to_string(arg(args, 0)), arg(args, 1), in);
    });
    method(global, "parseFloat", [](Interpreter& in, const Value&, Args args) -> Value {
        return parse_float(in.to_string(arg(args, 0)));
    });
    method(global, "isNaN", [](Interpreter& in, const Value&, Args args) -> Value {
        return std::isnan(in.to_number(arg(args, 0)));
    });
    method(global, "isFinite", [](Interpreter& in, const Value&, Args args) -> Value {
        return std::isfinite(in.to_number(arg(args, 0)));
    });
    method(global, "getTimer", [](Interpreter& in, const Value&, Args) -> Value {
        return static_cast<double>(in.milliseconds_since_start());
    });
    // Compilers emit it to hide class members from for-in; nothing here depends on it.
    method(global, "ASSetPropFlags", [](Interpreter&, const Value&, Args) { return Value{}; });

    // ---- Math ----
    ObjectPtr math = in.new_object();
    global->set_own("Math", math);
    math->set_own("PI", M_PI);
    math->set_own("E", M_E);
    math->set_own("SQRT2", M_SQRT2);
    const auto unary = [&](const char* name, double (*function)(double)) {
        method(math, name, [function](Interpreter& in, const Value&, Args args) -> Value {
            return function(in.to_number(arg(args, 0)));
        });
    };
    unary("abs", [](double x) { return std::fabs(x); });
    unary("ceil", [](double x) { return std::ceil(x); });
    unary("floor", [](double x) { return std::floor(x); });
    unary("round", [](double x) { return std::floor(x + 0.5); });
    unary("sqrt", [](double x) { return std::sqrt(x); });
    unary("sin", [](double x) { return std::sin(x); });
    unary("cos", [](double x) { return std::cos(x); });
    unary("tan", [](double x) { return std::tan(x); });
    unary("atan", [](double x) { return std::atan(x); });
    unary("exp", [](double x) { return std::exp(x); });
    unary("log", [](double x) { return std::log(x); });
    method(math, "pow", [](Interpreter& in, const Value&, Args args) -> Value {
        return std::pow(in.to_number(arg(args, 0)), in.to_number(arg(args, 1)));
    });
    method(math, "atan2", [](Interpreter& in, const Value&, Args args) -> Value {
        return std::atan2(in.to_number(arg(args, 0)), in.to_number(arg(args, 1)));
    });
    method(math, "min", [](Interpreter& in, const Value&, Args args) -> Value {
        double result = INFINITY;
        for (const Value& v : args) {
            const double x = in.to_number(v);
            if (std::isnan(x)) return x;
            result = std::min(result, x);
        }
        return result;
    });
    method(math, "max", [](Interpreter& in, const Value&, Args args) -> Value {
        double result = -INFINITY;
        for (const Value& v : args) {
            const double x = in.to_number(v);
            if (std::isnan(x)) return x;
            result = std::max(result, x);
        }
        return result;
    });
    method(math, "random", [](Interpreter& in, const Value&, Args) -> Value {
        return in.next_random() / 4294967296.0;
    });

    // ---- MovieClip ----
    const ObjectPtr& clip_proto = in.movie_clip_prototype_;
    global->set_own("MovieClip", constructor(clip_proto, [](Interpreter&, const Value&, Args) {
                        return Value{};
                    }));
    const auto clip_method = [&](const char* name,
                                 std::function<Value(Interpreter&, ClipHandle, Args)> body) {
        std::string label = name;
        method(clip_proto, name, [body, label](Interpreter& in, const Value& self, Args args) {
            const ClipHandle clip = in.clip_of(self);
            if (clip == kNoClip) {
                in.log("MovieClip." + label + " called on something that is not a clip on stage");
                return Value{};
            }
            return body(in, clip, args);
        });
    };
    clip_method("stop", [](Interpreter& in, ClipHandle clip, Args) {
        in.host().stop(clip);
        return Value{};
    });
    clip_method("play", [](Interpreter& in, ClipHandle clip, Args) {
        in.host().play(clip);
        return Value{};
    });
    clip_method("gotoAndStop", [](Interpreter& in, ClipHandle clip, Args args) {
        in.goto_frame_value(clip, arg(args, 0), false);
        return Value{};
    });
    clip_method("gotoAndPlay", [](Interpreter& in, ClipHandle clip, Args args) {
        in.goto_frame_value(clip, arg(args, 0), true);
        return Value{};
    });
    clip_method("nextFrame", [](Interpreter& in, ClipHandle clip, Args) {
        const std::uint32_t current = in.host().current_frame(clip);
        if (current < in.host().total_frames(clip)) {
            in.host().goto_frame(clip, current + 1, false);
        } else {
            in.host().stop(clip);
        }
        return Value{};
    });
    clip_method("prevFrame", [](Interpreter& in, ClipHandle clip, Args) {
        const std::uint32_t current = in.host().current_frame(clip);
        if (current > 1) {
            in.host().goto_frame(clip, current - 1, false);
        } else {
            in.host().stop(clip);
        }
        return Value{};
    });
    clip_method("getBytesLoaded", [](Interpreter& in, ClipHandle clip, Args) -> Value {
        return static_cast<double>(in.host().bytes_loaded(clip));
    });
    clip_method("getBytesTotal", [](Interpreter& in, ClipHandle clip, Args) -> Value {
        return static_cast<double>(in.host().bytes_total(clip));
    });

    // ---- Key ----
    ObjectPtr key = in.new_object();
    global->set_own("Key", key);
    for (const auto& constant : kKeyConstants) key->set_own(constant.name, constant.code);
    method(key, "addListener", [](Interpreter& in, const Value&, Args args) -> Value {
        const Value listener = arg(args, 0);
        if (!listener.is_object()) return false;
        auto& listeners = in.key_listeners();
        if (std::find(listeners.begin(), listeners.end(), listener.object()) == listeners.end()) {
            listeners.push_back(listener.object());
        }
        return true;
    });
    method(key, "removeListener", [](Interpreter& in, const Value&, Args args) -> Value {
        const Value listener = arg(args, 0);
        if (!listener.is_object()) return false;
        auto& listeners = in.key_listeners();
        const auto found = std::find(listeners.begin(), listeners.end(), listener.object());
        if (found == listeners.end()) return false;
        listeners.erase(found);
        return true;
    });
    method(key, "isDown", [](Interpreter& in, const Value&, Args args) -> Value {
        return in.host().is_key_down(to_int32(in.to_number(arg(args, 0))));
    });
    method(key, "isToggled", [](Interpreter&, const Value&, Args) -> Value { return false; });
    method(key, "getCode",
           [](Interpreter& in, const Value&, Args) -> Value { return in.host().last_key_code(); });
    method(key, "getAscii",
           [](Interpreter& in, const Value&, Args) -> Value { return in.host().last_ascii(); });
}

}  // namespace player::avm1
