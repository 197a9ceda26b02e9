// An expected-style result: a value, or an error that says what went wrong. Parsers and writers
// return one instead of throwing; TRY passes a failure up to the caller.
#pragma once

#include <cassert>
#include <concepts>
#include <utility>
#include <variant>

#include "platform/base/error.h"

namespace base {

// An error type richer than E that can say everything it knows as an E (through general()),
// so a failure of a format library passes up into a general result without losing its detail.
template <class Richer, class E>
concept GeneralisesTo = !std::same_as<Richer, E> && requires(const Richer& error) {
    { error.general() } -> std::convertible_to<E>;
};

template <class T, class E = Error>
class [[nodiscard]] Result {
  public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(E error) : state_(std::in_place_index<1>, std::move(error)) {}
    template <GeneralisesTo<E> Richer>
    Result(const Richer& error) : state_(std::in_place_index<1>, error.general()) {}
    template <GeneralisesTo<E> Richer>
    Result(Result<T, Richer> other) : state_(take(std::move(other))) {}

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

    const E& error() const {
        assert(!ok() && "error() of a successful Result");
        return std::get<1>(state_);
    }

  private:
    template <class Richer>
    static std::variant<T, E> take(Result<T, Richer>&& other) {
        if (other.ok()) return std::variant<T, E>(std::in_place_index<0>, std::move(other).value());
        return std::variant<T, E>(std::in_place_index<1>, other.error().general());
    }

    std::variant<T, E> state_;
};

// For operations that return nothing but may fail.
struct Ok {};
using Status = Result<Ok>;

}  // namespace base

// Passes a failed Result up out of the current function; otherwise yields its value. The
// function's own result type takes the error (a richer error becomes a general one whole).
#define TRY(expr)                                                    \
    ({                                                               \
        auto base_try_result_ = (expr);                              \
        if (!base_try_result_.ok()) return base_try_result_.error(); \
        std::move(base_try_result_).value();                         \
    })
