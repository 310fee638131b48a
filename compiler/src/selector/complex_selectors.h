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
// are built and read with. Nearly every style rule's list has one complex selector, so one is held
// in place and a list of one costs no allocation of its own. A longer list, or one made from a
// vector, is a vector, so that lists and the vectors the selector steps build pass into each
// other without copying.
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
  ComplexSelector* data() { return state_ == kMany ? many_.data() : &one_; }
  const ComplexSelector* data() const { return state_ == kMany ? many_.data() : &one_; }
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
    } else if (count > 1) {
      to_many(count);
    }
  }
  void push_back(const ComplexSelector& selector) { emplace_back(selector); }
  void push_back(ComplexSelector&& selector) { emplace_back(std::move(selector)); }
  template <class... Args>
  ComplexSelector& emplace_back(Args&&... args) {
    if (state_ == kMany) return many_.emplace_back(std::forward<Args>(args)...);
    if (state_ == kEmpty) {
      ::new (static_cast<void*>(&one_)) ComplexSelector(std::forward<Args>(args)...);
      state_ = kOne;
      return one_;
    }
    // Made before the list moves, in case the arguments refer to the selector held.
    ComplexSelector added(std::forward<Args>(args)...);
    to_many(2);
    return many_.emplace_back(std::move(added));
  }
  void pop_back();
  void clear();

  friend bool operator==(const ComplexSelectors& a, const ComplexSelectors& b);

 private:
  enum State : uint8_t { kEmpty = 0, kOne = 1, kMany = 2 };

  // Moves what is held into a vector of room for `capacity`.
  void to_many(size_t capacity);
  // Destroys what is held, leaving nothing.
  void release() {
    if (state_ == kOne) {
      one_.~ComplexSelector();
    } else if (state_ == kMany) {
      many_.~vector();
    }
    state_ = kEmpty;
  }
  // Takes the selectors of `other`, which is left empty; this list holds nothing.
  void take(ComplexSelectors& other) noexcept {
    if (other.state_ == kOne) {
      ::new (static_cast<void*>(&one_)) ComplexSelector(std::move(other.one_));
    } else if (other.state_ == kMany) {
      ::new (static_cast<void*>(&many_)) std::vector<ComplexSelector>(std::move(other.many_));
    }
    state_ = other.state_;
    other.release();
  }

  union {
    ComplexSelector one_;               // kOne
    std::vector<ComplexSelector> many_;  // kMany, whatever its size
  };
  State state_ = kEmpty;
};

}  // namespace tovin
