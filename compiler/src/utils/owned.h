#pragma once
// Owned<T>, the sole owner of one record on the heap, for headers that would not pull in <memory>.
#include <utility>

namespace tovin {

// Move-only; a moved-from owner holds nothing. `T` must be complete where an owner is made,
// reset or destroyed.
template <class T>
class Owned {
 public:
  constexpr Owned() = default;
  template <class... Args>
  static Owned make(Args&&... args) {
    return Owned(new T(std::forward<Args>(args)...));
  }
  Owned(Owned&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  Owned& operator=(Owned&& o) noexcept {
    if (this != &o) {
      delete p_;
      p_ = std::exchange(o.p_, nullptr);
    }
    return *this;
  }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  ~Owned() { delete p_; }

  T* get() const { return p_; }
  T& operator*() const { return *p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  explicit Owned(T* p) : p_(p) {}
  T* p_ = nullptr;
};

}  // namespace tovin
