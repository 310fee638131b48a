#include "selector/complex_selectors.h"

#include <algorithm>
#include <memory>

namespace tovin {

namespace {

ComplexSelector* allocate_selectors(size_t count) {
  return std::allocator<ComplexSelector>().allocate(count);
}

void free_selectors(ComplexSelector* block, size_t count) { std::allocator<ComplexSelector>().deallocate(block, count); }

}  // namespace

ComplexSelectors::ComplexSelectors(std::vector<ComplexSelector>&& selectors) {
  reserve(selectors.size());
  for (ComplexSelector& selector : selectors) emplace_back(std::move(selector));
}

ComplexSelectors::ComplexSelectors(const std::vector<ComplexSelector>& selectors) {
  reserve(selectors.size());
  for (const ComplexSelector& selector : selectors) emplace_back(selector);
}

ComplexSelectors::ComplexSelectors(std::initializer_list<ComplexSelector> selectors) {
  reserve(selectors.size());
  for (const ComplexSelector& selector : selectors) emplace_back(selector);
}

ComplexSelectors::ComplexSelectors(const ComplexSelectors& other) {
  reserve(other.size_);
  for (const ComplexSelector& selector : other) emplace_back(selector);
}

ComplexSelectors& ComplexSelectors::operator=(const ComplexSelectors& other) {
  if (this != &other) {
    ComplexSelectors copy(other);
    release();
    take(copy);
  }
  return *this;
}

std::vector<ComplexSelector> ComplexSelectors::to_vector() && {
  std::vector<ComplexSelector> selectors;
  selectors.reserve(size_);
  for (ComplexSelector& selector : *this) selectors.push_back(std::move(selector));
  clear();
  return selectors;
}

void ComplexSelectors::clear() {
  ComplexSelector* items = data();
  for (uint32_t i = 0; i < size_; ++i) items[i].~ComplexSelector();
  size_ = 0;
}

void ComplexSelectors::grow_to(size_t capacity) {
  capacity = std::max<size_t>(capacity, 2);
  ComplexSelector* block = allocate_selectors(capacity);
  ComplexSelector* items = data();
  for (uint32_t i = 0; i < size_; ++i) {
    ::new (static_cast<void*>(block + i)) ComplexSelector(std::move(items[i]));
    items[i].~ComplexSelector();
  }
  if (capacity_ > 1) free_selectors(heap_, capacity_);
  heap_ = block;
  capacity_ = static_cast<uint32_t>(capacity);
}

void ComplexSelectors::release_held() {
  clear();
  if (capacity_ > 1) free_selectors(heap_, capacity_);
  capacity_ = 1;
}

bool operator==(const ComplexSelectors& a, const ComplexSelectors& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace tovin
