// Array: the constructor, the sort options and the methods. The methods work on any object
// with a length, reading its elements into a list and writing the result back, so an array's
// own rules (length follows the highest index, a shorter length drops elements) hold.
#include <algorithm>
#include <cmath>

#include "platform/player/avm1/builtin_kit.h"

namespace player::avm1::builtins {
namespace {

// Array.sort and sortOn options.
enum SortOption : int {
    // Each option is its own bit, so scripts combine them by adding or or-ing, e.g. 1|2 = 3 for
    // case-insensitive and descending; every test below checks one bit with &.
    kCaseInsensitive = 1,
    kDescending = 2,
    kUniqueSort = 4,
    kReturnIndexedArray = 8,
    kNumeric = 16,
};

// A start or end argument: negative counts from the end; the result lies in 0..length.
double relative_index(Interpreter& in, const Value& value, double length, double fallback) {
    if (value.is_undefined()) return fallback;
    // The truncation happens before the sign test, so -0.5 becomes -0 and counts as 0. Worked
    // cases with length 5: -2 gives 3, -9 gives max(-4, 0) = 0, 7 gives 5, and a non-numeric value
    // gives NaN and so 0.
    const double index = std::trunc(in.to_number(value));
    if (std::isnan(index)) return 0;
    return index < 0 ? std::max(length + index, 0.0) : std::min(index, length);
}

// The elements are written at "0".."n-1" before length is set to n, so when the list got shorter
// (shift, splice) that final shorter length is what drops the old trailing indices.
void write_back(Interpreter& in, const ObjectPtr& object, const std::vector<Value>& elements) {
    for (std::size_t i = 0; i < elements.size(); ++i) {
        in.set_member(object, std::to_string(i), elements[i]);
    }
    in.set_member(object, "length", static_cast<double>(elements.size()));
}

// A stable merge sort that stays within bounds even when a script's compare function
// contradicts itself. `compare` returns <0, 0 or >0.
template <class Compare>
void merge_sort(std::vector<std::size_t>& order, Compare compare) {
    // This is a bottom-up merge with run widths 1, 2, 4 and so on; lists of size 0 or 1 skip the
    // loop and stay as they are.
    std::vector<std::size_t> buffer(order.size());
    for (std::size_t width = 1; width < order.size(); width *= 2) {
        for (std::size_t left = 0; left < order.size(); left += 2 * width) {
            // The clamps to size handle a last run that is short or empty; with 5 items at width
            // 4, the pass merges runs 0..4 and 4..5.
            const std::size_t middle = std::min(left + width, order.size());
            const std::size_t right = std::min(left + 2 * width, order.size());
            std::size_t a = left, b = middle, out = left;
            while (a < middle && b < right) {
                // The right element is taken only when it is strictly smaller, so ties keep the
                // left one first, which makes the sort stable. Each step copies exactly one index,
                // whatever compare answers, so a self-contradicting compare only changes the order
                // and never leaves the ranges.
                buffer[out++] = compare(order[b], order[a]) < 0 ? order[b++] : order[a++];
            }
            while (a < middle) buffer[out++] = order[a++];
            while (b < right) buffer[out++] = order[b++];
        }
        // Every slot from 0 to size-1 was written in this pass, so the swapped-in buffer holds a
        // full permutation and its old contents never leak into the next pass.
        order.swap(buffer);
    }
}

// Only the bytes A-Z change; other bytes, such as parts of multibyte UTF-8 characters, pass
// through untouched.
std::string lower_ascii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// Compares two elements by the sort options (a compare function is handled by the caller).
int compare_values(Interpreter& in, const Value& a, const Value& b, int options) {
    int result;
    if (options & kNumeric) {
        const double x = in.to_number(a);
        const double y = in.to_number(b);
        // A NaN on either side is neither less nor greater, so it compares as 0 against anything,
        // and finish_sort then counts that pair as equal.
        result = x < y ? -1 : x > y ? 1 : 0;
    } else {
        std::string x = in.to_string(a);
        std::string y = in.to_string(b);
        if (options & kCaseInsensitive) {
            x = lower_ascii(std::move(x));
            y = lower_ascii(std::move(y));
        }
        // std::string::compare orders by bytes, so "B" sorts before "a" unless kCaseInsensitive is
        // set.
        result = x.compare(y) < 0 ? -1 : x == y ? 0 : 1;
    }
    // Descending is applied after either comparison, so it reverses numeric order and string order
    // alike.
    return (options & kDescending) ? -result : result;
}

// Sorts `elements` by `compare`, then answers as sort and sortOn do: the object itself sorted,
// an array of the sorted indices (kReturnIndexedArray), or 0 when kUniqueSort finds equal
// elements (the object left as it was).
template <class Compare>
Value finish_sort(Interpreter& in, const ObjectPtr& object, const std::vector<Value>& elements,
                  int options, Compare compare) {
    // The sort rearranges indices into `elements` and never the values themselves; order starts as
    // 0..n-1.
    std::vector<std::size_t> order(elements.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    bool equal_found = false;
    merge_sort(order, [&](std::size_t a, std::size_t b) {
        const int result = compare(a, b);
        // Only pairs that the merge actually compares can set this flag. It is what kUniqueSort
        // tests.
        if (result == 0) equal_found = true;
        return result;
    });
    // The uniqueness test comes before the indexed-array test, so with both bits set a duplicate
    // still returns 0, and the object is never written.
    if ((options & kUniqueSort) && equal_found) return 0;
    if (options & kReturnIndexedArray) {
        std::vector<Value> indices;
        // Worked case: ["b","a","c"] sorts to order [1,0,2], and that array is returned while the
        // object keeps its original order.
        for (std::size_t i : order) indices.emplace_back(static_cast<double>(i));
        return in.new_array(indices);
    }
    std::vector<Value> sorted;
    sorted.reserve(order.size());
    for (std::size_t i : order) sorted.push_back(elements[i]);
    write_back(in, object, sorted);
    return object;
}

}  // namespace

void install_array(Interpreter& in, const ObjectPtr& global) {
    const ObjectPtr& proto = in.array_prototype();
    // A single numeric argument only sets the length, so Array(3) has length 3 and no elements,
    // while Array("3") holds the one string "3".
    const NativeFunction make = [](Interpreter& in, const Value&, Args args) -> Value {
        if (args.size() == 1 && args[0].is_number()) {
            ObjectPtr array = in.new_array({});
            in.set_array_length(array, args[0].number());
            return array;
        }
        return in.new_array(args);
    };
    ObjectPtr array = constructor(in, proto, make, make);
    global->define_own("Array", array, kDontEnum);
    constant(array, "CASEINSENSITIVE", kCaseInsensitive);
    constant(array, "DESCENDING", kDescending);
    constant(array, "UNIQUESORT", kUniqueSort);
    constant(array, "RETURNINDEXEDARRAY", kReturnIndexedArray);
    constant(array, "NUMERIC", kNumeric);

    // Every method below needs an object to work on; called on anything else it does nothing.
    const auto array_method = [&](const char* name,
                                  Value (*body)(Interpreter&, const ObjectPtr&, Args)) {
        method(in, proto, name, [body](Interpreter& in, const Value& self, Args args) -> Value {
            // For a non-object self, body is never called and undefined is returned.
            if (!self.is_object()) return {};
            return body(in, self.object(), args);
        });
    };
    array_method("push", [](Interpreter& in, const ObjectPtr& self, Args args) -> Value {
        double length = in.to_number(in.get_member(self, "length"));
        // A NaN, infinite or negative length is treated as 0, so the first pushed value lands at
        // "0".
        if (!std::isfinite(length) || length < 0) length = 0;
        for (const Value& value : args) {
            // Worked case: with length 2, push(a, b) writes "2" and "3", sets length to 4 and
            // returns 4.
            in.set_member(self, number_to_string(length), value);
            length += 1;
        }
        in.set_member(self, "length", length);
        return length;
    });
    array_method("pop", [](Interpreter& in, const ObjectPtr& self, Args) -> Value {
        const double length = in.to_number(in.get_member(self, "length"));
        // A length below 1 or a non-finite length returns undefined and changes nothing.
        if (!std::isfinite(length) || length < 1) return {};
        // The length is floored first, so a length of 3 reads and deletes "2" and then sets length
        // 2.
        const std::string last = number_to_string(std::floor(length) - 1);
        Value value = in.get_member(self, last);
        in.delete_member(self, last);
        in.set_member(self, "length", std::floor(length) - 1);
        return value;
    });
    array_method("shift", [](Interpreter& in, const ObjectPtr& self, Args) -> Value {
        std::vector<Value> elements = array_elements(in, self);
        // An empty list returns undefined without a write-back, so length is left as it was.
        if (elements.empty()) return {};
        Value first = elements.front();
        elements.erase(elements.begin());
        write_back(in, self, elements);
        return first;
    });
    array_method("unshift", [](Interpreter& in, const ObjectPtr& self, Args args) -> Value {
        std::vector<Value> elements = array_elements(in, self);
        elements.insert(elements.begin(), args.begin(), args.end());
        write_back(in, self, elements);
        // The return value is the new length, e.g. 2 elements plus unshift(x, y) gives 4.
        return static_cast<double>(elements.size());
    });
    array_method("reverse", [](Interpreter& in, const ObjectPtr& self, Args) -> Value {
        std::vector<Value> elements = array_elements(in, self);
        std::reverse(elements.begin(), elements.end());
        write_back(in, self, elements);
        return self;
    });
    array_method("concat", [](Interpreter& in, const ObjectPtr& self, Args args) -> Value {
        std::vector<Value> elements = array_elements(in, self);
        for (const Value& value : args) {
            // Only objects marked is_array are spread, and only one level deep; array-like objects
            // and nested arrays are appended as single values. The result is a new array, and self
            // is not written.
            if (value.is_object() && value.object()->is_array) {
                const std::vector<Value> more = array_elements(in, value);
                elements.insert(elements.end(), more.begin(), more.end());
            } else {
                elements.push_back(value);
            }
        }
        return in.new_array(elements);
    });
    array_method("slice", [](Interpreter& in, const ObjectPtr& self, Args args) -> Value {
        const std::vector<Value> elements = array_elements(in, self);
        const auto length = static_cast<double>(elements.size());
        const double start = relative_index(in, arg(args, 0), length, 0);
        const double end = relative_index(in, arg(args, 1), length, length);
        std::vector<Value> part;
        // When start >= end the loop never runs and the result is empty. Worked case with 5
        // elements: slice(-3, -1) gives start 2, end 4, so it copies indices 2 and 3.
        for (double i = start; i < end; ++i) part.push_back(elements[static_cast<std::size_t>(i)]);
        return in.new_array(part);
    });
    array_method("splice", [](Interpreter& in, const ObjectPtr& self, Args args) -> Value {
        // With no arguments splice returns undefined and leaves the object untouched.
        if (args.empty()) return {};
        std::vector<Value> elements = array_elements(in, self);
        const auto length = static_cast<double>(elements.size());
        const auto start = static_cast<std::size_t>(relative_index(in, args[0], length, 0));
        // Without a count, everything from start to the end is removed.
        double count = args.size() > 1 ? std::trunc(in.to_number(args[1])) : length;
        if (std::isnan(count) || count < 0) count = 0;
        // relative_index keeps start at or below size, so size - start cannot wrap. Worked case:
        // [a,b,c,d].splice(1, 2, x) removes [b,c] and leaves [a,x,d].
        const std::size_t removed_count =
            std::min(static_cast<std::size_t>(std::min(count, length)), elements.size() - start);
        const auto first = elements.begin() + static_cast<std::ptrdiff_t>(start);
        std::vector<Value> removed(first, first + static_cast<std::ptrdiff_t>(removed_count));
        elements.erase(first, first + static_cast<std::ptrdiff_t>(removed_count));
        if (args.size() > 2) {
            elements.insert(elements.begin() + static_cast<std::ptrdiff_t>(start), args.begin() + 2,
                            args.end());
        }
        write_back(in, self, elements);
        return in.new_array(removed);
    });
    const NativeFunction join = [](Interpreter& in, const Value& self, Args args) -> Value {
        const std::string separator =
            args.empty() || args[0].is_undefined() ? "," : in.to_string(args[0]);
        std::string out;
        const std::vector<Value> elements = array_elements(in, self);
        for (std::size_t i = 0; i < elements.size(); ++i) {
            if (i) out += separator;
            // Undefined and null elements add nothing but still get separators, so [1, null, 3]
            // joins to "1,,3".
            if (!elements[i].is_undefined() && !elements[i].is_null()) {
                out += in.to_string(elements[i]);
            }
            // The size is checked after every element, so an oversized result aborts the script
            // with ScriptAbort before more is appended.
            if (out.size() > Interpreter::kMaxStringBytes) {
                throw ScriptAbort{"a string grew too long in Array.join"};
            }
        }
        return out;
    };
    method(in, proto, "join", join);
    method(in, proto, "toString",
           [join](Interpreter& in, const Value& self, Args) { return join(in, self, {}); });
    // sort(), sort(options), sort(compare), sort(compare, options).
    array_method("sort", [](Interpreter& in, const ObjectPtr& self, Args args) -> Value {
        Value compare_function;
        int options = 0;
        // A function as the first argument is the compare function and options come second; any
        // other first argument is read as the options.
        if (!args.empty() && args[0].is_object() && args[0].object()->is_function()) {
            compare_function = args[0];
            if (args.size() > 1) options = to_int32(in.to_number(args[1]));
        } else if (!args.empty()) {
            options = to_int32(in.to_number(args[0]));
        }
        const std::vector<Value> elements = array_elements(in, self);
        return finish_sort(in, self, elements, options, [&](std::size_t a, std::size_t b) {
            if (compare_function.is_undefined()) {
                return compare_values(in, elements[a], elements[b], options);
            }
            const Value pair[] = {elements[a], elements[b]};
            // The compare function is called with an undefined this and two elements. A NaN result
            // is neither <0 nor >0, so it counts as equal.
            const double result = in.to_number(in.call(compare_function, Value{}, pair));
            const int order = result < 0 ? -1 : result > 0 ? 1 : 0;
            // With a compare function, only kDescending among the ordering bits has effect, since
            // compare_values is not used; kUniqueSort and kReturnIndexedArray still act in
            // finish_sort.
            return (options & kDescending) ? -order : order;
        });
    });
    // sortOn(field or [fields], options or [options per field]).
    array_method("sortOn", [](Interpreter& in, const ObjectPtr& self, Args args) -> Value {
        std::vector<std::string> fields;
        const Value field_value = arg(args, 0);
        if (field_value.is_object() && field_value.object()->is_array) {
            for (const Value& field : array_elements(in, field_value)) {
                fields.push_back(in.to_string(field));
            }
        } else {
            fields.push_back(in.to_string(field_value));
        }
        std::vector<int> options(fields.size(), 0);
        const Value option_value = arg(args, 1);
        if (option_value.is_object() && option_value.object()->is_array) {
            const std::vector<Value> list = array_elements(in, option_value);
            // A shorter options list leaves the remaining fields at 0, and extra entries are
            // ignored.
            for (std::size_t i = 0; i < list.size() && i < options.size(); ++i) {
                options[i] = to_int32(in.to_number(list[i]));
            }
        } else if (!option_value.is_undefined()) {
            // A single options value applies to every field.
            std::fill(options.begin(), options.end(), to_int32(in.to_number(option_value)));
        }
        const std::vector<Value> elements = array_elements(in, self);
        // Only the first field's options decide kUniqueSort and kReturnIndexedArray, because
        // finish_sort receives options[0].
        return finish_sort(in, self, elements, options.empty() ? 0 : options[0],
                           [&](std::size_t a, std::size_t b) {
                               for (std::size_t f = 0; f < fields.size(); ++f) {
                                   const int result = compare_values(
                                       in, in.get_member(elements[a], fields[f]),
                                       in.get_member(elements[b], fields[f]), options[f]);
                                   // The first field that differs decides the order;
                                   // sortOn(["last","first"]) compares "first" only when "last" is
                                   // equal.
                                   if (result != 0) return result;
                               }
                               return 0;
                           });
    });
}

}  // namespace player::avm1::builtins
