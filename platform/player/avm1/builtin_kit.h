// What the built-in classes share: argument access, hidden methods and constants, constructors
// and the elements of array-like objects. Each class installs itself from its own file.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/player/avm1/interpreter.h"

namespace player::avm1::builtins {

using Args = std::span<const Value>;

inline Value arg(Args args, std::size_t index) {
    return index < args.size() ? args[index] : Value{};
}

// A method scripts can call but for-in does not list. Native functions must not capture
// script objects: the collector cannot see inside them, and would free such an object under them.
void method(Interpreter& in, const ObjectPtr& owner, std::string_view name,
            NativeFunction function);
// A hidden, read-only value (Math.PI, Number.MAX_VALUE).
void constant(const ObjectPtr& owner, std::string_view name, Value value);
// A constructor for `prototype`: `call` runs when it is called as a function, `construct`
// (when given) when it is called with new, with `this` the new instance.
ObjectPtr constructor(Interpreter& in, const ObjectPtr& prototype, NativeFunction call,
                      NativeFunction construct = {});
// Elements 0 .. length-1 of an array-like object (at most 1 << 20 of them).
std::vector<Value> array_elements(Interpreter& in, const Value& array);
// The value a boxed String, Number or Boolean holds; the value itself when it is none.
Value unboxed(const Value& value);

// ---- the classes, each in its own file ----
void install_object_and_function(Interpreter& in, const ObjectPtr& global);
void install_array(Interpreter& in, const ObjectPtr& global);
void install_string(Interpreter& in, const ObjectPtr& global);
void install_number_and_boolean(Interpreter& in, const ObjectPtr& global);
void install_math(Interpreter& in, const ObjectPtr& global);
void install_date(Interpreter& in, const ObjectPtr& global);
void install_global_functions(Interpreter& in, const ObjectPtr& global);
void install_clip_and_key(Interpreter& in, const ObjectPtr& global);

}  // namespace player::avm1::builtins
