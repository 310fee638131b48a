#pragma once
// The owning pointer to a SassError that keeps a failed result one pointer wide.
#include <cstddef>
#include <utility>


namespace tovin {

class SassError;

// Sole owner of one SassError, so that a failed result stays one pointer wide. SassError can
// stay incomplete where errors are only passed on: deletion happens out of line.
class ErrorPtr {
 public:
  constexpr ErrorPtr() = default;
  constexpr ErrorPtr(std::nullptr_t) {}
  explicit ErrorPtr(SassError* owned) : error_(owned) {}
  ErrorPtr(ErrorPtr&& other) noexcept : error_(std::exchange(other.error_, nullptr)) {}
  ErrorPtr& operator=(ErrorPtr&& other) noexcept {
    if (this != &other) {
      reset();
      error_ = std::exchange(other.error_, nullptr);
    }
    return *this;
  }
  ErrorPtr(const ErrorPtr&) = delete;
  ErrorPtr& operator=(const ErrorPtr&) = delete;
  ~ErrorPtr() { reset(); }

  SassError* get() const { return error_; }
  SassError& operator*() const { return *error_; }
  SassError* operator->() const { return error_; }
  explicit operator bool() const { return error_ != nullptr; }

  void reset() {
    if (error_) destroy(std::exchange(error_, nullptr));
  }

 private:
  static void destroy(SassError* error) noexcept;

  SassError* error_ = nullptr;
};

}  // namespace tovin
