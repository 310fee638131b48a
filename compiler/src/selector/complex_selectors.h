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
// in place and a list of one costs no allocation of its own; a longer list moves to the heap.
class ComplexSelectors {
 public:
  using value_type = ComplexSelector;
  using iterator = ComplexSelector*;
  using const_iterator = const ComplexSelector*;

  ComplexSelectors() {}
  ComplexSelectors(std::vector<ComplexSelector>&& selectors);  // NOLINT: a list is its selectors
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

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  ComplexSelector* data() { return capacity_ == 1 ? &one_ : heap_; }
  const ComplexSelector* data() const { return capacity_ == 1 ? &one_ : heap_; }
  ComplexSelector* begin() { return data(); }
  ComplexSelector* end() { return data() + size_; }
  const ComplexSelector* begin() const { return data(); }
  const ComplexSelector* end() const { return data() + size_; }
  ComplexSelector& operator[](size_t i) { return data()[i]; }
  const ComplexSelector& operator[](size_t i) const { return data()[i]; }
  ComplexSelector& front() { return data()[0]; }
  const ComplexSelector& front() const { return data()[0]; }
  ComplexSelector& back() { return data()[size_ - 1]; }
  const ComplexSelector& back() const { return data()[size_ - 1]; }

  operator std::span<const ComplexSelector>() const { return {data(), size_}; }  // NOLINT
  // The selectors as a vector, copied or moved out.
  std::vector<ComplexSelector> to_vector() const& { return std::vector<ComplexSelector>(begin(), end()); }
  std::vector<ComplexSelector> to_vector() &&;

  void reserve(size_t count) {
    if (count > capacity_) grow_to(count);
  }
  void push_back(const ComplexSelector& selector) { emplace_back(selector); }
  void push_back(ComplexSelector&& selector) { emplace_back(std::move(selector)); }
  template <class... Args>
  ComplexSelector& emplace_back(Args&&... args) {
    if (size_ == capacity_) grow_to(capacity_ * 2);
    ComplexSelector* at = ::new (static_cast<void*>(data() + size_)) ComplexSelector(std::forward<Args>(args)...);
    ++size_;
    return *at;
  }
  void pop_back() {
    --size_;
    data()[size_].~ComplexSelector();
  }
  void clear();

  friend bool operator==(const ComplexSelectors& a, const ComplexSelectors& b);

 private:
  void grow_to(size_t capacity);
  // Destroys the selectors and frees the heap block, leaving nothing to hold. A moved-from list
  // holds nothing already, and lists are moved far more often than they die holding anything.
  void release() {
    if (size_ != 0 || capacity_ != 1) release_held();
  }
  void release_held();
  // Takes the selectors of `other`, which is left empty; this list holds nothing.
  void take(ComplexSelectors& other) noexcept {
    size_ = other.size_;
    capacity_ = other.capacity_;
    if (capacity_ > 1) {
      heap_ = other.heap_;
    } else if (size_ == 1) {
      ::new (static_cast<void*>(&one_)) ComplexSelector(std::move(other.one_));
      other.one_.~ComplexSelector();
    }
    other.size_ = 0;
    other.capacity_ = 1;
  }

  union {
    ComplexSelector one_;    // capacity_ == 1
    ComplexSelector* heap_;  // capacity_ > 1
  };
  uint32_t size_ = 0;
  uint32_t capacity_ = 1;
};

}  // namespace tovin
