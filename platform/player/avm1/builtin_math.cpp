// Math: its constants and functions, every argument converted to a number.
#include <cmath>

#include "platform/player/avm1/builtin_kit.h"

namespace player::avm1::builtins {
namespace {

struct MathConstant {
    const char* name;
    double value;
};
// Read-only, hidden properties of Math, taken from the M_ macros that <cmath> provides.
constexpr MathConstant kConstants[] = {
    {"E", M_E},         {"LN10", M_LN10}, {"LN2", M_LN2},         {"LOG10E", M_LOG10E},
    {"LOG2E", M_LOG2E}, {"PI", M_PI},     {"SQRT1_2", M_SQRT1_2}, {"SQRT2", M_SQRT2},
};

struct UnaryFunction {
    const char* name;
    double (*function)(double);
};
// One-argument functions; each receives the first argument already converted by to_number. round
// adds 0.5 and floors, so halves go up: round(2.5) is 3 and round(-2.5) is -2.
constexpr UnaryFunction kUnary[] = {
    {"abs", [](double x) { return std::fabs(x); }},
    {"acos", [](double x) { return std::acos(x); }},
    {"asin", [](double x) { return std::asin(x); }},
    {"atan", [](double x) { return std::atan(x); }},
    {"ceil", [](double x) { return std::ceil(x); }},
    {"cos", [](double x) { return std::cos(x); }},
    {"exp", [](double x) { return std::exp(x); }},
    {"floor", [](double x) { return std::floor(x); }},
    {"log", [](double x) { return std::log(x); }},
    {"round", [](double x) { return std::floor(x + 0.5); }},
    {"sin", [](double x) { return std::sin(x); }},
    {"sqrt", [](double x) { return std::sqrt(x); }},
    {"tan", [](double x) { return std::tan(x); }},
};

}  // namespace

void install_math(Interpreter& in, const ObjectPtr& global) {
    ObjectPtr math = in.new_object();
    global->define_own("Math", math, kDontEnum);
    for (const auto& entry : kConstants) constant(math, entry.name, entry.value);
    // Each entry becomes a native function that captures only a plain function pointer, so it
    // holds nothing the collector must trace.
    for (const auto& entry : kUnary) {
        method(in, math, entry.name,
               [function = entry.function](Interpreter& in, const Value&, Args args) -> Value {
                   return function(in.to_number(arg(args, 0)));
               });
    }
    method(in, math, "pow", [](Interpreter& in, const Value&, Args args) -> Value {
        return std::pow(in.to_number(arg(args, 0)), in.to_number(arg(args, 1)));
    });
    method(in, math, "atan2", [](Interpreter& in, const Value&, Args args) -> Value {
        return std::atan2(in.to_number(arg(args, 0)), in.to_number(arg(args, 1)));
    });
    method(in, math, "min", [](Interpreter& in, const Value&, Args args) -> Value {
        // With no arguments the start value is the result: min() gives +Infinity and max() gives
        // -Infinity.
        double result = HUGE_VAL;
        for (const Value& v : args) {
            const double x = in.to_number(v);
            // fmin drops a NaN operand and keeps the other, so NaN is returned at once: min(3,
            // NaN, 1) gives NaN, and arguments after the NaN are never converted.
            if (std::isnan(x)) return x;
            result = std::fmin(result, x);
        }
        return result;
    });
    method(in, math, "max", [](Interpreter& in, const Value&, Args args) -> Value {
        double result = -HUGE_VAL;
        for (const Value& v : args) {
            const double x = in.to_number(v);
            // Same NaN rule as min, for the same reason with fmax.
            if (std::isnan(x)) return x;
            result = std::fmax(result, x);
        }
        return result;
    });
    method(in, math, "random", [](Interpreter& in, const Value&, Args) -> Value {
        // Dividing by 2^32 maps a value from 0 to 2^32-1 into [0, 1).
        return in.next_random() / 4294967296.0;
    });
}

}  // namespace player::avm1::builtins
