#pragma once
#include <cassert>
#include <type_traits>
#include <utility>
#include <variant>

#include "error/sass_error.h"

namespace tovin {

// Either a value or the error that stopped its computation. Errors pass upward unchanged;
// TOVIN_TRY does the passing.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : data_(std::in_place_index<0>, std::move(value)) {}
  template <class U, class = std::enable_if_t<std::is_constructible_v<T, U&&> &&
                                              !std::is_same_v<std::decay_t<U>, ErrorPtr> &&
                                              !std::is_same_v<std::decay_t<U>, Result>>>
  Result(U&& value) : data_(std::in_place_index<0>, std::forward<U>(value)) {}
  Result(ErrorPtr error) : data_(std::in_place_index<1>, std::move(error)) { assert(std::get<1>(data_)); }

  bool ok() const { return data_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(data_); }
  const T& value() const& { return std::get<0>(data_); }
  T&& value() && { return std::get<0>(std::move(data_)); }
  T take_value() && { return std::get<0>(std::move(data_)); }

  const SassError& error() const { return *std::get<1>(data_); }
  ErrorPtr take_error() && { return std::move(std::get<1>(data_)); }

 private:
  std::variant<T, ErrorPtr> data_;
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
// yields the value: `auto v = TOVIN_TRY(parse(x));` or `TOVIN_TRY(check(y));`.
#define TOVIN_TRY(...)                                          \
  ({                                                            \
    auto&& tovin_try_result_ = (__VA_ARGS__);                   \
    if (!tovin_try_result_.ok())                                \
      return std::move(tovin_try_result_).take_error();         \
    std::move(tovin_try_result_).take_value();                  \
  })
