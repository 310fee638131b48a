#pragma once
// The intrusive, non-atomic reference count that holds every shared record.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace tovin {

// Base of every record held through `Rc`: a plain (non-atomic) reference count, since the
// compiler runs on one thread, and a virtual destructor so that release can defer deletion.
class RcObject {
 public:
  RcObject() = default;
  RcObject(const RcObject&) : refs_(0) {}
  RcObject& operator=(const RcObject&) { return *this; }
  virtual ~RcObject() = default;

  uint32_t ref_count() const { return refs_; }

 private:
  friend void rc_retain(RcObject* p) noexcept;
  friend void rc_release(RcObject* p) noexcept;
  // 32 bits: a record would need 2^32 live handles, 32 GiB of them, to wrap.
  uint32_t refs_ = 0;
};

inline void rc_retain(RcObject* p) noexcept { ++p->refs_; }

// Drops one reference. The last release deletes the record. Deletions nest only a few levels
// deep: records freed deeper are queued and deleted by the outermost deletion, so destroying a
// value nested a million levels deep takes bounded stack.
void rc_release(RcObject* p) noexcept;

// A shared handle to an immutable (or, where a type says so, deliberately shared) record.
// Copying costs one increment. Only `RcObject` must be complete to copy or destroy a handle;
// `T` must be complete where the record is reached or made.
template <class T>
class Rc {
 public:
  constexpr Rc() = default;
  constexpr Rc(std::nullptr_t) {}

  // Takes ownership of a fresh record.
  template <class U>
  explicit Rc(U* fresh) : p_(fresh) {
    if (p_) rc_retain(p_);
  }

  // Another handle to a record that Rc handles already hold (the count lives in the record);
  // never for a record that is not held through Rc.
  static Rc share(T* held) {
    Rc r;
    r.p_ = const_cast<std::remove_const_t<T>*>(held);
    if (r.p_) rc_retain(r.p_);
    return r;
  }

  template <class... Args>
  static Rc make(Args&&... args) {
    return Rc(new std::remove_const_t<T>(std::forward<Args>(args)...));
  }

  Rc(const Rc& o) noexcept : p_(o.p_) {
    if (p_) rc_retain(p_);
  }
  Rc(Rc&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
  // Rc<T> converts to Rc<const T>.
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Rc(const Rc<U>& o) noexcept : p_(o.p_) {
    if (p_) rc_retain(p_);
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Rc(Rc<U>&& o) noexcept : p_(o.p_) {
    o.p_ = nullptr;
  }

  Rc& operator=(const Rc& o) noexcept {
    Rc(o).swap(*this);
    return *this;
  }
  Rc& operator=(Rc&& o) noexcept {
    Rc(std::move(o)).swap(*this);
    return *this;
  }
  ~Rc() {
    if (p_) rc_release(p_);
  }

  void swap(Rc& o) noexcept { std::swap(p_, o.p_); }
  void reset() { Rc().swap(*this); }

  T* get() const { return static_cast<T*>(p_); }
  T& operator*() const { return *get(); }
  T* operator->() const { return get(); }
  explicit operator bool() const { return p_ != nullptr; }
  // True when this handle is the only holder, so the record may be changed in place.
  bool unique() const { return p_ && p_->ref_count() == 1; }
  // Identity of the held record.
  const RcObject* identity() const { return p_; }

  friend bool operator==(const Rc& a, const Rc& b) { return a.p_ == b.p_; }

 private:
  template <class>
  friend class Rc;
  RcObject* p_ = nullptr;
};

}  // namespace tovin
