/*
 * Holds the out-of-line operations of a list that keeps its selectors either in place or in a
 * vector. The two forms share one union, with state_ telling which is alive, so each change of
 * form must destroy the old one before building the new.
 */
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
    // Copied before release(), so an exception while copying leaves this list as it was.
    ComplexSelectors copy(other);
    release();
    take(copy);
  }
  return *this;
}

std::vector<ComplexSelector> ComplexSelectors::to_vector() && {
  if (state_ == kMany) return std::move(many_);
  std::vector<ComplexSelector> selectors;
  selectors.reserve(state_);
  for (uint8_t i = 0; i < state_; ++i) selectors.push_back(std::move(held_[i]));
  release();
  return selectors;
}

void ComplexSelectors::pop_back() {
  if (state_ == kMany) {
    many_.pop_back();
  } else {
    // Lowered first, so it indexes the last held selector: 2 becomes 1 and held_[1] is destroyed.
    // The list must not be empty.
    state_ = static_cast<State>(state_ - 1);
    held_[state_].~ComplexSelector();
  }
}

void ComplexSelectors::clear() {
  if (state_ == kMany) {
    // Stays a vector and keeps its capacity.
    many_.clear();
  } else {
    release();
  }
}

void ComplexSelectors::to_many(size_t capacity) {
  std::vector<ComplexSelector> many;
  many.reserve(std::max<size_t>(capacity, kHeld + 1));
  for (uint8_t i = 0; i < state_; ++i) many.push_back(std::move(held_[i]));
  release();
  ::new (static_cast<void*>(&many_)) std::vector<ComplexSelector>(std::move(many));
  state_ = kMany;
}

bool operator==(const ComplexSelectors& a, const ComplexSelectors& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace tovin
