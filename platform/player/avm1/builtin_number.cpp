// Number and Boolean: constructors that convert when called and box when used with new, their
// constants and the methods numbers and booleans reach through their prototypes.
#include <cfloat>
#include <cmath>

#include "platform/player/avm1/builtin_kit.h"

namespace player::avm1::builtins {
namespace {

// The integer part of `number` in base `radix` (2..36), as toString(radix) gives it.
std::string integer_in_radix(double number, int radix) {
    // The sign is set aside and only the truncated magnitude is converted, so fractions are
    // dropped: 10.75 in radix 2 gives "1010", and -255 in radix 16 gives "-ff".
    const bool negative = number < 0;
    double value = std::trunc(std::fabs(number));
    if (value == 0) return "0";
    std::string digits;
    // The digit cap bounds the loop; DBL_MAX has 1024 binary digits, so 1100 covers every finite
    // input in any radix from 2 up.
    while (value >= 1 && digits.size() < 1100) {
        // Digits come out lowest first and are inserted at the front; fmod of a non-negative
        // integer keeps the index within 0..radix-1.
        const int digit = static_cast<int>(std::fmod(value, radix));
        digits.insert(digits.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[digit]);
        value = std::floor(value / radix);
    }
    return negative ? "-" + digits : digits;
}

}  // namespace

void install_number_and_boolean(Interpreter& in, const ObjectPtr& global) {
    // ---- Number ----
    const ObjectPtr& number_proto = in.prototype_of_primitive(Value(0.0));
    ObjectPtr number = constructor(
        in, number_proto,
        [](Interpreter& in, const Value&, Args args) -> Value {
            // Called as a function it converts its argument; Number() with no argument gives 0.
            return args.empty() ? 0.0 : in.to_number(args[0]);
        },
        [](Interpreter& in, const Value& self, Args args) -> Value {
            // With new, the converted value is stored in the instance's primitive slot, where
            // unboxed, valueOf and toString find it.
            self.object()->primitive = args.empty() ? 0.0 : in.to_number(args[0]);
            return self;
        });
    global->define_own("Number", number, kDontEnum);
    constant(number, "MAX_VALUE", DBL_MAX);
    constant(number, "MIN_VALUE", 4.9406564584124654e-324);
    constant(number, "NaN", std::nan(""));
    constant(number, "NEGATIVE_INFINITY", -HUGE_VAL);
    constant(number, "POSITIVE_INFINITY", HUGE_VAL);
    method(in, number_proto, "valueOf", [](Interpreter& in, const Value& self, Args) -> Value {
        return in.to_number(unboxed(self));
    });
    method(in, number_proto, "toString", [](Interpreter& in, const Value& self, Args args) {
        const double value = in.to_number(unboxed(self));
        const Value radix_value = arg(args, 0);
        // A missing radix means 10. Radix 10, radixes outside 2..36, and NaN or infinite values
        // all fall back to number_to_string.
        const int radix = radix_value.is_undefined() ? 10 : to_int32(in.to_number(radix_value));
        if (radix < 2 || radix > 36 || radix == 10 || !std::isfinite(value)) {
            return Value(number_to_string(value));
        }
        return Value(integer_in_radix(value, radix));
    });

    // ---- Boolean ----
    const ObjectPtr& boolean_proto = in.prototype_of_primitive(Value(false));
    global->define_own("Boolean",
                       constructor(
                           in, boolean_proto,
                           [](Interpreter& in, const Value&, Args args) -> Value {
                               // Boolean() with no argument is false; otherwise to_boolean
                               // decides, both when called and with new.
                               return !args.empty() && in.to_boolean(args[0]);
                           },
                           [](Interpreter& in, const Value& self, Args args) -> Value {
                               self.object()->primitive = !args.empty() && in.to_boolean(args[0]);
                               return self;
                           }),
                       kDontEnum);
    // valueOf and toString read a boxed Boolean's held value through unboxed and convert any other
    // this with to_boolean.
    method(in, boolean_proto, "valueOf", [](Interpreter& in, const Value& self, Args) -> Value {
        return in.to_boolean(unboxed(self));
    });
    method(in, boolean_proto, "toString", [](Interpreter& in, const Value& self, Args) -> Value {
        return in.to_boolean(unboxed(self)) ? "true" : "false";
    });
}

}  // namespace player::avm1::builtins
