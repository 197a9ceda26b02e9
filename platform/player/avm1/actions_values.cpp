// Actions on values: SWF 4 arithmetic, logic and strings, SWF 5 operators and conversions,
// bit operations.
#include <algorithm>
#include <cmath>

#include "platform/player/avm1/frame.h"
#include "platform/player/avm1/interpreter.h"
#include "platform/swf/utf8.h"

namespace player::avm1 {

using swf::avm1::Op;

namespace {

// Binary operators: the right operand is on top of the stack, but the left one is converted
// first (a valueOf or toString with side effects runs in the order the script was written).
// The frame's type is deduced, as it is private to the interpreter.
template <class Frame, class Operation>
void numbers(Interpreter& in, Frame& frame, Operation operation) {
    const Value right = frame.pop();
    const Value left = frame.pop();
    const double a = in.to_number(left);
    const double b = in.to_number(right);
    frame.push(operation(a, b));
}

template <class Frame, class Operation>
void integers(Interpreter& in, Frame& frame, Operation operation) {
    const Value right = frame.pop();
    const Value left = frame.pop();
    // Each operand goes through to_number and then to a 32-bit integer, the left one first; the
    // result goes back on the stack as a number.
    const std::int32_t a = to_int32(in.to_number(left));
    const std::int32_t b = to_int32(in.to_number(right));
    frame.push(static_cast<double>(operation(a, b)));
}

template <class Frame, class Operation>
void booleans(Interpreter& in, Frame& frame, Operation operation) {
    // The right operand comes off the stack and is converted first here.
    const bool b = in.to_boolean(frame.pop());
    const bool a = in.to_boolean(frame.pop());
    frame.push(operation(a, b));
}

// SWF 4 movies see the results of comparisons and logic as the numbers 1 and 0.
Value truth(const Interpreter& in, bool value) {
    // Version 4 and earlier see 1 or 0; later versions see a boolean.
    if (in.swf_version() <= 4) return value ? 1.0 : 0.0;
    return value;
}

template <class Frame, class Operation>
void values(Frame& frame, Operation operation) {
    // The operation gets its operands in script order: a is left, b is right.
    const Value b = frame.pop();
    const Value a = frame.pop();
    frame.push(operation(a, b));
}

}  // namespace

// ---- SWF 4 arithmetic and logic ----

void Interpreter::action_add(Step& step) {
    // SWF 4 addition is numeric only: strings are converted to numbers, never joined.
    numbers(*this, step.frame, [](double a, double b) { return a + b; });
}

void Interpreter::action_subtract(Step& step) {
    numbers(*this, step.frame, [](double a, double b) { return a - b; });
}

void Interpreter::action_multiply(Step& step) {
    numbers(*this, step.frame, [](double a, double b) { return a * b; });
}

void Interpreter::action_divide(Step& step) {
    numbers(*this, step.frame, [&](double a, double b) -> Value {
        // In SWF 4 a zero divisor gives the string "#ERROR#"; later versions get the
        // floating-point result, such as Infinity for 1/0 or NaN for 0/0.
        if (b == 0 && swf_version_ <= 4) return "#ERROR#";
        return a / b;
    });
}

void Interpreter::action_modulo(Step& step) {
    // fmod keeps the sign of the dividend: -7 modulo 3 is -1.
    numbers(*this, step.frame, [](double a, double b) { return std::fmod(a, b); });
}

void Interpreter::action_equals(Step& step) {
    // A numeric comparison: NaN is never equal, not even to NaN.
    numbers(*this, step.frame, [&](double a, double b) { return truth(*this, a == b); });
}

void Interpreter::action_less(Step& step) {
    numbers(*this, step.frame, [&](double a, double b) { return truth(*this, a < b); });
}

void Interpreter::action_and(Step& step) {
    booleans(*this, step.frame, [&](bool a, bool b) { return truth(*this, a && b); });
}

void Interpreter::action_or(Step& step) {
    booleans(*this, step.frame, [&](bool a, bool b) { return truth(*this, a || b); });
}

void Interpreter::action_not(Step& step) {
    step.frame.push(truth(*this, !to_boolean(step.frame.pop())));
}

void Interpreter::action_to_integer(Step& step) {
    step.frame.push(static_cast<double>(to_int32(to_number(step.frame.pop()))));
}

// ---- strings (the multibyte forms count characters, as the plain ones do) ----

void Interpreter::action_string_compare(Step& step) {
    const Value right = step.frame.pop();
    const Value left = step.frame.pop();
    const std::string a = to_string(left);
    const std::string b = to_string(right);
    const Op op = step.action.op;
    // Strings compare byte by byte; any op other than StringEquals or StringLess is taken as the
    // greater-than form.
    step.frame.push(truth(*this, op == Op::StringEquals ? a == b
                                 : op == Op::StringLess ? a < b
                                                        : a > b));
}

void Interpreter::action_string_add(Step& step) {
    const Value right = step.frame.pop();
    const Value left = step.frame.pop();
    std::string a = to_string(left);
    const std::string b = to_string(right);
    step.frame.push(checked_string(a + b));
}

void Interpreter::action_string_length(Step& step) {
    const std::string text = to_string(step.frame.pop());
    // Counts the pieces utf8::split yields, not bytes.
    step.frame.push(static_cast<double>(swf::utf8::split(text).size()));
}

void Interpreter::action_string_extract(Step& step) {
    Frame& frame = step.frame;
    const double count = to_number(frame.pop());
    // The stack holds text, start and count, with count on top. Example: "abcdef", start 2 and
    // count 3 give first 1 and last 4, so "bcd".
    const double start = to_number(frame.pop());
    const std::string text = to_string(frame.pop());
    const auto points = swf::utf8::split(text);
    std::string out;
    // The index counts from 1; out-of-range parts are clipped.
    const double first = std::isfinite(start) ? std::max(start, 1.0) - 1 : 0;
    // A negative or NaN count takes the rest of the text; a start past the end leaves first at or
    // beyond last and gives "".
    const double last = count < 0 || std::isnan(count)
                            ? static_cast<double>(points.size())
                            : std::min<double>(points.size(), first + count);
    for (double i = first; i < last; ++i) out += points[static_cast<std::size_t>(i)];
    frame.push(std::move(out));
}

void Interpreter::action_char_to_ascii(Step& step) {
    const std::string text = to_string(step.frame.pop());
    const auto points = swf::utf8::split(text);
    // Decodes only the first character; an empty string gives 0.
    step.frame.push(points.empty() ? 0.0 : static_cast<double>(swf::utf8::decode_piece(points[0])));
}

void Interpreter::action_ascii_to_char(Step& step) {
    const std::int32_t value = to_int32(to_number(step.frame.pop()));
    // Codes below 1 or above 0x10FFFF give an empty string.
    step.frame.push(value <= 0 || value > 0x10FFFF
                        ? std::string()
                        : swf::utf8::encode(static_cast<char32_t>(value)));
}

// ---- SWF 5 operators and conversions ----

void Interpreter::action_add2(Step& step) {
    const Value right = step.frame.pop();
    const Value left = step.frame.pop();
    // Both operands are made primitive first, the left one first; then either one being a string
    // joins the two, so 1 + "2" gives "12", while 1 + 2 gives 3.
    const Value a = to_primitive(left, false);
    const Value b = to_primitive(right, false);
    if (a.is_string() || b.is_string()) {
        step.frame.push(checked_string(to_string(a) + to_string(b)));
    } else {
        step.frame.push(to_number(a) + to_number(b));
    }
}

void Interpreter::action_less2(Step& step) {
    values(step.frame, [&](const Value& a, const Value& b) { return less_than(a, b); });
}

void Interpreter::action_greater(Step& step) {
    // Both operands go to less_than in script order, with its third argument set.
    values(step.frame, [&](const Value& a, const Value& b) { return less_than(a, b, true); });
}

void Interpreter::action_equals2(Step& step) {
    values(step.frame, [&](const Value& a, const Value& b) { return loose_equals(a, b); });
}

void Interpreter::action_strict_equals(Step& step) {
    values(step.frame, [](const Value& a, const Value& b) { return strict_equals(a, b); });
}

void Interpreter::action_to_number(Step& step) {
    step.frame.push(to_number(step.frame.pop()));
}

void Interpreter::action_to_string(Step& step) {
    step.frame.push(to_string(step.frame.pop()));
}

void Interpreter::action_increment(Step& step) {
    // The operand is converted first, so "5" gives 6.
    step.frame.push(to_number(step.frame.pop()) + 1);
}

void Interpreter::action_decrement(Step& step) {
    step.frame.push(to_number(step.frame.pop()) - 1);
}

void Interpreter::action_type_of(Step& step) {
    step.frame.push(type_of(step.frame.pop()));
}

// ---- bit operations on 32-bit integers ----

void Interpreter::action_bit_and(Step& step) {
    // Bit operations work on the 32-bit truncations of the operands.
    integers(*this, step.frame, [](std::int32_t a, std::int32_t b) { return a & b; });
}

void Interpreter::action_bit_or(Step& step) {
    integers(*this, step.frame, [](std::int32_t a, std::int32_t b) { return a | b; });
}

void Interpreter::action_bit_xor(Step& step) {
    integers(*this, step.frame, [](std::int32_t a, std::int32_t b) { return a ^ b; });
}

void Interpreter::action_bit_left_shift(Step& step) {
    integers(*this, step.frame, [](std::int32_t a, std::int32_t b) {
        // Shifting as unsigned keeps the overflow defined; only the low five bits of the count are
        // used, so 1 << 33 is 2.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) << (b & 31));
    });
}

void Interpreter::action_bit_right_shift(Step& step) {
    // The sign bit is copied in: -8 >> 1 is -4.
    integers(*this, step.frame, [](std::int32_t a, std::int32_t b) { return a >> (b & 31); });
}

void Interpreter::action_bit_unsigned_right_shift(Step& step) {
    // A shift by 0 (or a multiple of 32) leaves the signed value: 4294967295 >>> 0 is -1.
    integers(*this, step.frame, [](std::int32_t a, std::int32_t b) -> double {
        if ((b & 31) == 0) return a;
        // Any other count shifts as unsigned and returns a non-negative number: -1 >>> 28 is 15.
        return static_cast<std::uint32_t>(a) >> (b & 31);
    });
}

}  // namespace player::avm1
