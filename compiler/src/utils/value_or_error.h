#pragma once
// The value-or-error storage beneath the result types.
#include <cassert>
#include <new>
#include <type_traits>
#include <utility>

namespace tovin {

// The storage shared by the result types: a value or an error, never both, held in place.
// Move-only. The result types add their constructors and how they hand the error out.
template <class T, class E>
class ValueOrError {
 public:
  ValueOrError(ValueOrError&& other) noexcept(std::is_nothrow_move_constructible_v<T>) : ok_(other.ok_) {
    if (ok_) {
      new (&value_) T(std::move(other.value_));
    } else {
      new (&error_) E(std::move(other.error_));
    }
  }
  ValueOrError& operator=(ValueOrError&& other) noexcept(std::is_nothrow_move_constructible_v<T>) {
    if (this != &other) {
      destroy();
      ok_ = other.ok_;
      if (ok_) {
        new (&value_) T(std::move(other.value_));
      } else {
        new (&error_) E(std::move(other.error_));
      }
    }
    return *this;
  }
  ValueOrError(const ValueOrError&) = delete;
  ValueOrError& operator=(const ValueOrError&) = delete;
  ~ValueOrError() { destroy(); }

  bool ok() const { return ok_; }
  explicit operator bool() const { return ok(); }
  T& value() & {
    assert(ok_);
    return value_;
  }
  const T& value() const& {
    assert(ok_);
    return value_;
  }
  T&& value() && {
    assert(ok_);
    return std::move(value_);
  }
  T take_value() && {
    assert(ok_);
    return std::move(value_);
  }

 protected:
  struct ValueTag {};
  struct ErrorTag {};
  template <class... Args>
  explicit ValueOrError(ValueTag, Args&&... args) : ok_(true) {
    new (&value_) T(std::forward<Args>(args)...);
  }
  explicit ValueOrError(ErrorTag, E error) : ok_(false) { new (&error_) E(std::move(error)); }

  const E& error_slot() const {
    assert(!ok_);
    return error_;
  }
  E take_error_slot() {
    assert(!ok_);
    return std::move(error_);
  }

 private:
  void destroy() {
    if (ok_) {
      value_.~T();
    } else {
      error_.~E();
    }
  }

  union {
    T value_;
    E error_;
  };
  bool ok_;
};

}  // namespace tovin
