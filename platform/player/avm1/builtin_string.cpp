// String: the constructor, fromCharCode and the methods strings reach through String.prototype.
// Indices count characters, not bytes: texts are UTF-8 and split into characters first.
#include <algorithm>
#include <cmath>

#include "platform/player/avm1/builtin_kit.h"
#include "platform/swf/utf8.h"

namespace player::avm1::builtins {
namespace {

using Characters = std::vector<std::string_view>;

// Concatenates characters[first..last). The loop also stops at the character count, so an end past
// the text is harmless.
std::string join(const Characters& characters, std::size_t first, std::size_t last) {
    std::string out;
    for (std::size_t i = first; i < last && i < characters.size(); ++i) out += characters[i];
    return out;
}

// An index argument as an integer; NaN reads 0.
double integer_arg(Interpreter& in, const Value& value, double fallback) {
    // undefined takes the fallback; other values are truncated toward zero, so -1.7 reads -1 and
    // 3.9 reads 3.
    if (value.is_undefined()) return fallback;
    const double number = std::trunc(in.to_number(value));
    return std::isnan(number) ? 0 : number;
}

// The first position at or after `from` where `needle` starts, or -1.
double find_forward(const Characters& text, const Characters& needle, double from) {
    // A negative start searches from 0. An empty needle matches at from itself when from is within
    // the text.
    if (from < 0) from = 0;
    for (auto i = static_cast<std::size_t>(from); i + needle.size() <= text.size(); ++i) {
        if (std::equal(needle.begin(), needle.end(), text.begin() + static_cast<long>(i))) {
            return static_cast<double>(i);
        }
    }
    return -1;
}

// The last position at or before from where needle starts, or -1. from is lowered to the last
// place the needle fits: "abcabc" searched for "bc" from 99 starts at 4 and finds it there. A
// negative from finds nothing.
double find_backward(const Characters& text, const Characters& needle, double from) {
    if (needle.size() > text.size()) return -1;
    const double last_start = static_cast<double>(text.size() - needle.size());
    if (from > last_start) from = last_start;
    for (double i = std::floor(from); i >= 0; --i) {
        const auto at = static_cast<long>(i);
        if (std::equal(needle.begin(), needle.end(), text.begin() + at)) return i;
    }
    return -1;
}

// Changes ASCII letters only; the bytes of multi-byte UTF-8 characters are 128 and above and pass
// through untouched.
std::string change_case(std::string text, bool upper) {
    for (char& c : text) {
        if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

}  // namespace

void install_string(Interpreter& in, const ObjectPtr& global) {
    const ObjectPtr& proto = in.prototype_of_primitive(Value(std::string()));
    ObjectPtr string = constructor(
        in, proto,
        [](Interpreter& in, const Value&, Args args) -> Value {
            // String() with no argument gives the empty string; with new, the text goes into the
            // instance's primitive slot.
            return args.empty() ? std::string() : in.to_string(args[0]);
        },
        [](Interpreter& in, const Value& self, Args args) -> Value {
            self.object()->primitive = args.empty() ? std::string() : in.to_string(args[0]);
            return self;
        });
    global->define_own("String", string, kDontEnum);
    method(in, string, "fromCharCode", [](Interpreter& in, const Value&, Args args) -> Value {
        std::string out;
        for (const Value& code : args) {
            // Each code is wrapped to 16 bits before encoding, so 65 and 65601 (0x10041) both give
            // "A"; a code of 0 adds nothing.
            const auto value = static_cast<std::uint32_t>(to_int32(in.to_number(code))) & 0xFFFF;
            if (value != 0) out += swf::utf8::encode(static_cast<char32_t>(value));
        }
        return out;
    });

    // Methods on the string `this` holds (a primitive, or a String object's value).
    const auto string_method = [&](const char* name,
                                   Value (*body)(Interpreter&, const std::string&, Args)) {
        // this is unboxed and then converted with to_string, so a String object yields its held
        // text and any other value its string form before body runs.
        method(in, proto, name, [body](Interpreter& in, const Value& self, Args args) -> Value {
            return body(in, in.to_string(unboxed(self)), args);
        });
    };
    string_method("toString",
                  [](Interpreter&, const std::string& text, Args) -> Value { return text; });
    string_method("valueOf",
                  [](Interpreter&, const std::string& text, Args) -> Value { return text; });
    string_method("charAt", [](Interpreter& in, const std::string& text, Args args) -> Value {
        const Characters characters = swf::utf8::split(text);
        const double index = integer_arg(in, arg(args, 0), 0);
        // An index outside the text gives the empty string; a missing or NaN index reads 0.
        if (index < 0 || index >= static_cast<double>(characters.size())) return std::string();
        return std::string(characters[static_cast<std::size_t>(index)]);
    });
    string_method("charCodeAt", [](Interpreter& in, const std::string& text, Args args) -> Value {
        const Characters characters = swf::utf8::split(text);
        const double index = integer_arg(in, arg(args, 0), 0);
        // An index out of range gives NaN; otherwise the result is the code point decoded from
        // that one UTF-8 character.
        if (index < 0 || index >= static_cast<double>(characters.size())) return std::nan("");
        return static_cast<double>(
            swf::utf8::decode_piece(characters[static_cast<std::size_t>(index)]));
    });
    string_method("concat", [](Interpreter& in, const std::string& text, Args args) -> Value {
        std::string out = text;
        for (const Value& more : args) {
            out += in.to_string(more);
            // Appending stops once the byte limit is passed, so a long argument list cannot keep
            // growing the string; checked_string then receives the result.
            if (out.size() > Interpreter::kMaxStringBytes) break;
        }
        return Interpreter::checked_string(std::move(out));
    });
    string_method("indexOf", [](Interpreter& in, const std::string& text, Args args) -> Value {
        const std::string needle = in.to_string(arg(args, 0));
        return find_forward(swf::utf8::split(text), swf::utf8::split(needle),
                            integer_arg(in, arg(args, 1), 0));
    });
    string_method("lastIndexOf", [](Interpreter& in, const std::string& text, Args args) -> Value {
        const std::string needle = in.to_string(arg(args, 0));
        return find_backward(swf::utf8::split(text), swf::utf8::split(needle),
                             integer_arg(in, arg(args, 1), 4294967295.0));
    });
    string_method("slice", [](Interpreter& in, const std::string& text, Args args) -> Value {
        const Characters characters = swf::utf8::split(text);
        const auto length = static_cast<double>(characters.size());
        const auto clamp = [&](double index) {
            // Negative indices count back from the end and stop at 0; others stop at length. For
            // example, "hello".slice(-3) has start 2 and gives "llo".
            return index < 0 ? std::max(length + index, 0.0) : std::min(index, length);
        };
        const double start = clamp(integer_arg(in, arg(args, 0), 0));
        const double end = clamp(integer_arg(in, arg(args, 1), length));
        // An end at or before the start gives the empty string rather than a reversed range.
        if (end <= start) return std::string();
        return join(characters, static_cast<std::size_t>(start), static_cast<std::size_t>(end));
    });
    string_method("substring", [](Interpreter& in, const std::string& text, Args args) -> Value {
        const Characters characters = swf::utf8::split(text);
        const auto length = static_cast<double>(characters.size());
        double start = std::clamp(integer_arg(in, arg(args, 0), 0), 0.0, length);
        double end = std::clamp(integer_arg(in, arg(args, 1), length), 0.0, length);
        // Both ends are clamped to 0..length first and then swapped if reversed:
        // "hello".substring(4, 1) gives "ell".
        if (start > end) std::swap(start, end);
        return join(characters, static_cast<std::size_t>(start), static_cast<std::size_t>(end));
    });
    string_method("substr", [](Interpreter& in, const std::string& text, Args args) -> Value {
        const Characters characters = swf::utf8::split(text);
        const auto length = static_cast<double>(characters.size());
        double start = integer_arg(in, arg(args, 0), 0);
        // A negative start counts back from the end: "hello".substr(-3, 2) has start 2 and gives
        // "ll". A count of 0 or less gives the empty string.
        if (start < 0) start = std::max(length + start, 0.0);
        start = std::min(start, length);
        const double count = integer_arg(in, arg(args, 1), length);
        if (count <= 0) return std::string();
        return join(characters, static_cast<std::size_t>(start),
                    static_cast<std::size_t>(std::min(start + count, length)));
    });
    string_method("split", [](Interpreter& in, const std::string& text, Args args) -> Value {
        std::vector<Value> parts;
        const Value separator = arg(args, 0);
        // Without a second argument, the limit is high enough never to cut the result.
        double limit = args.size() > 1 ? integer_arg(in, args[1], 0) : 4294967295.0;
        // A given limit of zero or less returns an empty array before any splitting.
        if (limit <= 0 && args.size() > 1 && !args[1].is_undefined()) {
            return in.new_array({});
        }
        if (separator.is_undefined()) {
            parts.emplace_back(text);
        } else {
            const std::string cut = in.to_string(separator);
            // An empty separator splits the text into single characters; their count is checked
            // against the array limit before any part is made.
            if (cut.empty()) {
                const Characters characters = swf::utf8::split(text);
                if (characters.size() > Interpreter::kMaxArrayElements) {
                    throw ScriptAbort{"split into more parts than an array may hold"};
                }
                for (auto character : characters) parts.emplace_back(std::string(character));
            } else {
                std::size_t start = 0;
                while (true) {
                    // The part before each match is pushed. When no match is left, npos minus
                    // start makes substr take the rest, so "a,,b" split by "," gives "a", "" and
                    // "b".
                    const std::size_t found = text.find(cut, start);
                    // The part count is checked before each push, so a text with very many
                    // separators aborts the script instead of growing past kMaxArrayElements.
                    if (parts.size() >= Interpreter::kMaxArrayElements) {
                        throw ScriptAbort{"split into more parts than an array may hold"};
                    }
                    parts.emplace_back(text.substr(start, found - start));
                    if (found == std::string::npos) break;
                    start = found + cut.size();
                }
            }
        }
        // The limit is applied after splitting: "a,b,c".split(",", 2) gives "a" and "b".
        if (static_cast<double>(parts.size()) > limit) {
            parts.resize(static_cast<std::size_t>(limit));
        }
        return in.new_array(parts);
    });
    string_method("toLowerCase", [](Interpreter&, const std::string& text, Args) -> Value {
        return change_case(text, false);
    });
    string_method("toUpperCase", [](Interpreter&, const std::string& text, Args) -> Value {
        return change_case(text, true);
    });
}

}  // namespace player::avm1::builtins
