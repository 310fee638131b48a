#pragma once
// ComplexSelectors, the complex selectors of a selector list, the first of them held in place.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <new>
#include <span>
#include <utility>
#include <vector>

#include "selector/complex.h"

namespace tovin {

// The complex selectors of a selector list, in order, with the operations of a vector that lists
// are built and read with. Nearly every style rule's list has one complex selector, and an
// extended one often two (the rule and its extender), so up to two are held in place and such a
// list costs no allocation of its own. A longer list, or one made from a vector, is a vector, so
// that lists and the vectors the selector steps build pass into each other without copying.
class ComplexSelectors {
 public:
  using value_type = ComplexSelector;
  using iterator = ComplexSelector*;
  using const_iterator = const ComplexSelector*;

  ComplexSelectors() {}
  // Takes the vector's block as it is.
  ComplexSelectors(std::vector<ComplexSelector>&& selectors) : state_(kMany) {  // NOLINT: a list is its selectors
    ::new (static_cast<void*>(&many_)) std::vector<ComplexSelector>(std::move(selectors));
  }
  ComplexSelectors(const std::vector<ComplexSelector>& selectors);  // NOLINT
  ComplexSelectors(std::initializer_list<ComplexSelector> selectors);
  ComplexSelectors(const ComplexSelectors& other);
  ComplexSelectors(ComplexSelectors&& other) noexcept { take(other); }
  ComplexSelectors& operator=(const ComplexSelectors& other);
  ComplexSelectors& operator=(ComplexSelectors&& other) noexcept {
    if (this != &other) {
      release();
      take(other);
    }
    return *this;
  }
  ~ComplexSelectors() { release(); }

  size_t size() const { return state_ == kMany ? many_.size() : static_cast<size_t>(state_); }
  bool empty() const { return size() == 0; }
  ComplexSelector* data() { return state_ == kMany ? many_.data() : held_; }
  const ComplexSelector* data() const { return state_ == kMany ? many_.data() : held_; }
  ComplexSelector* begin() { return data(); }
  ComplexSelector* end() { return data() + size(); }
  const ComplexSelector* begin() const { return data(); }
  const ComplexSelector* end() const { return data() + size(); }
  ComplexSelector& operator[](size_t i) { return data()[i]; }
  const ComplexSelector& operator[](size_t i) const { return data()[i]; }
  ComplexSelector& front() { return data()[0]; }
  const ComplexSelector& front() const { return data()[0]; }
  ComplexSelector& back() { return data()[size() - 1]; }
  const ComplexSelector& back() const { return data()[size() - 1]; }

  operator std::span<const ComplexSelector>() const { return {data(), size()}; }  // NOLINT
  // The selectors as a vector, copied or moved out.
  std::vector<ComplexSelector> to_vector() const& { return std::vector<ComplexSelector>(begin(), end()); }
  std::vector<ComplexSelector> to_vector() &&;

  void reserve(size_t count) {
    if (state_ == kMany) {
      many_.reserve(count);
    } else if (count > kHeld) {
      to_many(count);
    }
  }
  void push_back(const ComplexSelector& selector) { emplace_back(selector); }
  void push_back(ComplexSelector&& selector) { emplace_back(std::move(selector)); }
  template <class... Args>
  ComplexSelector& emplace_back(Args&&... args) {
    if (state_ == kMany) return many_.emplace_back(std::forward<Args>(args)...);
    if (state_ < kHeld) {
      // The held selectors stay where they are, so the arguments may refer to them.
      ComplexSelector* added = ::new (static_cast<void*>(&held_[state_])) ComplexSelector(std::forward<Args>(args)...);
      state_ = static_cast<State>(state_ + 1);
      return *added;
    }
    // Made before the list moves, in case the arguments refer to a selector held.
    ComplexSelector added(std::forward<Args>(args)...);
    to_many(kHeld + 1);
    return many_.emplace_back(std::move(added));
  }
  void pop_back();
  void clear();

  friend bool operator==(const ComplexSelectors& a, const ComplexSelectors& b);

 private:
  // Up to kHeld selectors are held in place, the state being their count (release() and take()
  // spell out the two).
  static constexpr uint8_t kHeld = 2;
  enum State : uint8_t { kEmpty = 0, kMany = kHeld + 1 };

  // Moves what is held into a vector of room for `capacity`.
  void to_many(size_t capacity);
  // Destroys what is held, leaving nothing.
  void release() {
    if (state_ == kMany) {
      many_.~vector();
    } else if (state_ != kEmpty) {
      held_[0].~ComplexSelector();
      if (state_ == 2) held_[1].~ComplexSelector();
    }
    state_ = kEmpty;
  }
  // Takes the selectors of `other`, which is left empty; this list holds nothing.
  void take(ComplexSelectors& other) noexcept {
    if (other.state_ == kMany) {
      ::new (static_cast<void*>(&many_)) std::vector<ComplexSelector>(std::move(other.many_));
    } else if (other.state_ != kEmpty) {
      ::new (static_cast<void*>(&held_[0])) ComplexSelector(std::move(other.held_[0]));
      if (other.state_ == 2) ::new (static_cast<void*>(&held_[1])) ComplexSelector(std::move(other.held_[1]));
    }
    state_ = other.state_;
    other.release();
  }

  union {
    ComplexSelector held_[kHeld];        // state_ of them, below kMany
    std::vector<ComplexSelector> many_;  // kMany, whatever its size
  };
  State state_ = kEmpty;
};

}  // namespace tovin
