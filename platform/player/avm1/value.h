// Script values: undefined, null, boolean, number, string and object references (plain
// objects, functions and movie clips are all objects), with the conversions that need no
// runtime.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>

namespace player::avm1 {

class Object;
class Heap;

// A reference to a script object. The interpreter's heap owns every object; a reference keeps
// nothing alive and costs nothing to copy. An object lives while the collector can reach it from
// the interpreter's roots, so code that holds a reference where the roots do not show it must
// not let a collection run (see Interpreter::pinned_).
class ObjectPtr {
  public:
    ObjectPtr() = default;
    ObjectPtr(std::nullptr_t) {}

    Object* get() const { return object_; }
    Object* operator->() const { return object_; }
    Object& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    void reset() { object_ = nullptr; }

    friend bool operator==(ObjectPtr a, ObjectPtr b) { return a.object_ == b.object_; }
    friend bool operator==(ObjectPtr a, std::nullptr_t) { return a.object_ == nullptr; }

  private:
    friend class Heap;  // references are made only where objects are made
    explicit ObjectPtr(Object* object) : object_(object) {}

    Object* object_ = nullptr;
};

struct Undefined {
    bool operator==(const Undefined&) const = default;
};
struct Null {
    bool operator==(const Null&) const = default;
};

class Value {
  public:
    enum class Type : std::uint8_t { Undefined, Null, Boolean, Number, String, Object };

    Value() = default;
    Value(Undefined) {}
    Value(Null) : data_(Null{}) {}
    Value(bool flag) : data_(flag) {}
    Value(double number) : data_(number) {}
    Value(int number) : data_(static_cast<double>(number)) {}
    Value(const std::string& text) : data_(text) {}
    Value(std::string&& text) : data_(std::move(text)) {}
    Value(const char* text) : data_(std::string(text)) {}
    Value(ObjectPtr object);  // a null pointer gives null

    Type type() const { return static_cast<Type>(data_.index()); }
    bool is_undefined() const { return type() == Type::Undefined; }
    bool is_null() const { return type() == Type::Null; }
    bool is_bool() const { return type() == Type::Boolean; }
    bool is_number() const { return type() == Type::Number; }
    bool is_string() const { return type() == Type::String; }
    bool is_object() const { return type() == Type::Object; }

    // The held value; only valid for the matching type.
    bool boolean() const { return std::get<bool>(data_); }
    double number() const { return std::get<double>(data_); }
    const std::string& string() const { return std::get<std::string>(data_); }
    std::string take_string() && { return std::get<std::string>(std::move(data_)); }
    const ObjectPtr& object() const { return std::get<ObjectPtr>(data_); }

  private:
    std::variant<Undefined, Null, bool, double, std::string, ObjectPtr> data_;
};

// Number to text as scripts see it: integers without a fraction, at most 15 significant
// digits, "NaN", "Infinity", "-Infinity", exponent form from 1e15 up and below 1e-6.
std::string number_to_string(double number);
// Which texts read as numbers besides decimals. From SWF 6 on, "0x1f" reads hexadecimal and
// "017" (a leading zero, then only the digits 0-7) octal, either with an optional sign; up to
// SWF 5 only decimals read ("0x1f" is NaN, "017" is 17).
enum class NumberForms : std::uint8_t { DecimalOnly, DecimalHexOctal };
inline NumberForms number_forms_of_version(std::uint8_t swf_version) {
    return swf_version >= 6 ? NumberForms::DecimalHexOctal : NumberForms::DecimalOnly;
}
// Text to number: optional surrounding white space, decimal with optional sign, fraction and
// exponent, or the other `forms`. Anything else (the empty string too) is NaN.
double string_to_number(std::string_view text, NumberForms forms);
// ECMA ToInt32: NaN and infinities give 0, other values wrap modulo 2^32.
std::int32_t to_int32(double number);
// A digit's value in bases up to 36 ('a' and 'A' are 10, 'z' and 'Z' 35); -1 for any other
// character.
int digit_value(char c);

}  // namespace player::avm1

template <>
struct std::hash<player::avm1::ObjectPtr> {
    std::size_t operator()(player::avm1::ObjectPtr object) const {
        return std::hash<const void*>{}(object.get());
    }
};
