// A small expected-style result: a value or an Error that says what, where and why.
#pragma once

#include <cassert>
#include <cstddef>
#include <string>
#include <utility>
#include <variant>

namespace swf {

// What went wrong while reading or writing, with the byte offset (from the start of the
// uncompressed file, or of the buffer being read) and the tag it happened in, when known.
struct Error {
    std::string message;
    std::size_t offset = 0;
    std::string context;  // e.g. "DefineShape4 (id 24)"; empty at file level

    std::string describe() const {
        std::string text = message + " at byte " + std::to_string(offset);
        if (!context.empty()) text += " in " + context;
        return text;
    }
};

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::move(value)) {}
    Result(Error error) : state_(std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & {
        assert(ok() && "value() of a failed Result");
        return std::get<0>(state_);
    }
    const T& value() const& {
        assert(ok() && "value() of a failed Result");
        return std::get<0>(state_);
    }
    T&& value() && {
        assert(ok() && "value() of a failed Result");
        return std::get<0>(std::move(state_));
    }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    const Error& error() const {
        assert(!ok() && "error() of a successful Result");
        return std::get<1>(state_);
    }

private:
    std::variant<T, Error> state_;
};

// For operations that return nothing but may fail.
struct Ok {};
using Status = Result<Ok>;

}  // namespace swf

// Propagates a failed Result out of the current function; otherwise yields its value.
#define SWF_TRY(expr)                                        \
    ({                                                       \
        auto swf_try_result_ = (expr);                       \
        if (!swf_try_result_.ok()) return swf_try_result_.error(); \
        std::move(swf_try_result_).value();                  \
    })
