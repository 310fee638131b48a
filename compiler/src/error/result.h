#pragma once
// Result<T>, Status and TOVIN_TRY: errors as values passed upward.
#include <cassert>
#include <new>
#include <type_traits>
#include <utility>

#include "error/error_ptr.h"
#include "utils/value_or_error.h"

namespace tovin {

// Either a value or the error that stopped its computation. Errors pass upward unchanged;
// TOVIN_TRY does the passing. Move-only, as the error is owned.
template <class T>
class [[nodiscard]] Result : public ValueOrError<T, ErrorPtr> {
  using Base = ValueOrError<T, ErrorPtr>;

 public:
  Result(T&& value) : Base(typename Base::ValueTag{}, std::move(value)) {}
  Result(const T& value) : Base(typename Base::ValueTag{}, value) {}
  // Anything else a T can be made from (a string literal for a string, a record for its
  // handle).
  template <class U>
    requires(std::is_constructible_v<T, U &&> && !std::is_same_v<std::remove_cvref_t<U>, T> &&
             !std::is_same_v<std::remove_cvref_t<U>, ErrorPtr> && !std::is_same_v<std::remove_cvref_t<U>, Result>)
  Result(U&& value) : Base(typename Base::ValueTag{}, std::forward<U>(value)) {}
  Result(ErrorPtr error) : Base(typename Base::ErrorTag{}, std::move(error)) { assert(!this->ok() && this->error_slot()); }

  const SassError& error() const { return *this->error_slot(); }
  ErrorPtr take_error() && { return this->take_error_slot(); }
};

// The result of an operation that yields nothing but may fail.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(ErrorPtr error) : error_(std::move(error)) {}

  bool ok() const { return !error_; }
  explicit operator bool() const { return ok(); }
  void take_value() && {}

  const SassError& error() const { return *error_; }
  ErrorPtr take_error() && { return std::move(error_); }

 private:
  ErrorPtr error_;
};

using Status = Result<void>;

inline Status ok_status() { return {}; }

}  // namespace tovin

// Evaluates a Result; on failure returns its error from the enclosing function, otherwise
// yields the value: `auto v = TOVIN_TRY(parse(x));` or `TOVIN_TRY(check(y));`. It moves from
// its operand, so a named Result must be passed as `TOVIN_TRY(std::move(r))`.
#define TOVIN_TRY(...)                                                                       \
  ({                                                                                         \
    static_assert(!std::is_lvalue_reference_v<decltype((__VA_ARGS__))>,                      \
                  "TOVIN_TRY moves from its operand: pass a temporary or std::move(result)"); \
    auto&& tovin_try_result_ = (__VA_ARGS__);                                                \
    if (!tovin_try_result_.ok()) return std::move(tovin_try_result_).take_error();           \
    std::move(tovin_try_result_).take_value();                                               \
  })
