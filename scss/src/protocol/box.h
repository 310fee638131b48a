#pragma once
// Box: the deep-copying heap pointer for the recursive and optional parts of value messages.
#include <memory>

namespace corvane::protocol {

// An owned, possibly empty message on the heap with value semantics: copying copies the
// message. It holds the recursive parts of the value messages (lists of values, operations of
// calculations) and their optional message fields.
template <class T>
class Box {
 public:
  Box() = default;
  explicit Box(T value) : ptr_(std::make_unique<T>(std::move(value))) {}
  Box(const Box& other) : ptr_(other.ptr_ ? std::make_unique<T>(*other.ptr_) : nullptr) {}
  Box(Box&&) noexcept = default;
  Box& operator=(const Box& other) {
    if (this != &other) ptr_ = other.ptr_ ? std::make_unique<T>(*other.ptr_) : nullptr;
    return *this;
  }
  Box& operator=(Box&&) noexcept = default;
  ~Box() = default;

  bool has_value() const { return ptr_ != nullptr; }
  T* get() const { return ptr_.get(); }
  T& operator*() const { return *ptr_; }
  T* operator->() const { return ptr_.get(); }
  // Replaces whatever the box held with a default message and returns it.
  T& emplace() {
    ptr_ = std::make_unique<T>();
    return *ptr_;
  }
  void reset() { ptr_.reset(); }

  friend bool operator==(const Box& a, const Box& b) { return a.ptr_ ? (b.ptr_ && *a.ptr_ == *b.ptr_) : !b.ptr_; }

 private:
  std::unique_ptr<T> ptr_;
};

}  // namespace corvane::protocol
