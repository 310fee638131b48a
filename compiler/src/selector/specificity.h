#pragma once
// The specificity bounds of selectors, added with saturation.
#include <cstdint>
#include <limits>
#include <string>

namespace tovin {

// The largest and the smallest specificity a selector can have. Kept in 64 bits and added with
// saturation, so that no selector, however many ids it holds, overflows.
struct Specificity {
  int64_t max = 0;
  int64_t min = 0;

  static constexpr int64_t kType = 1;
  static constexpr int64_t kClass = 1000;
  static constexpr int64_t kId = 1000 * 1000;
  // Above any real specificity: the start of a smallest-member search.
  static constexpr int64_t kAboveAll = 1000 * 1000 * 1000;

  friend constexpr bool operator==(Specificity, Specificity) = default;

  void write_debug(std::string& out) const;
};

constexpr int64_t saturating_add(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

// The member-wise sum.
constexpr Specificity operator+(Specificity a, Specificity b) {
  return {saturating_add(a.max, b.max), saturating_add(a.min, b.min)};
}

}  // namespace tovin
