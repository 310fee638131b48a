#include "selector/complex_selectors.h"

#include <algorithm>

namespace tovin {

ComplexSelectors::ComplexSelectors(const std::vector<ComplexSelector>& selectors) {
  reserve(selectors.size());
  for (const ComplexSelector& selector : selectors) emplace_back(selector);
}

ComplexSelectors::ComplexSelectors(std::initializer_list<ComplexSelector> selectors) {
  reserve(selectors.size());
  for (const ComplexSelector& selector : selectors) emplace_back(selector);
}

ComplexSelectors::ComplexSelectors(const ComplexSelectors& other) {
  reserve(other.size());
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
  if (state_ == kMany) return std::move(many_);
  std::vector<ComplexSelector> selectors;
  if (state_ == kOne) selectors.push_back(std::move(one_));
  release();
  return selectors;
}

void ComplexSelectors::pop_back() {
  if (state_ == kMany) {
    many_.pop_back();
  } else {
    release();
  }
}

void ComplexSelectors::clear() {
  if (state_ == kMany) {
    many_.clear();
  } else {
    release();
  }
}

void ComplexSelectors::to_many(size_t capacity) {
  std::vector<ComplexSelector> many;
  many.reserve(std::max<size_t>(capacity, 2));
  if (state_ == kOne) many.push_back(std::move(one_));
  release();
  ::new (static_cast<void*>(&many_)) std::vector<ComplexSelector>(std::move(many));
  state_ = kMany;
}

bool operator==(const ComplexSelectors& a, const ComplexSelectors& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace tovin
