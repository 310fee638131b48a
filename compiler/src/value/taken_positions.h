#pragma once
// The indices of a call's positional arguments that a built-in has taken.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tovin {

// The positional indices a built-in has taken. Calls pass few arguments: an index below 64 is
// one bit, so marking one costs no allocation; larger ones go to a sorted list.
class TakenPositions {
 public:
  void insert(size_t index) {
    if (index < kBits) {
      low_ |= uint64_t{1} << index;
      return;
    }
    insert_high(index);
  }
  bool contains(size_t index) const {
    if (index < kBits) return (low_ >> index) & 1;
    return std::binary_search(high_.begin(), high_.end(), index);
  }
  bool empty() const { return low_ == 0 && high_.empty(); }
  void clear() {
    low_ = 0;
    high_.clear();
  }
  // Calls `fn` with every index, in ascending order.
  template <class Fn>
  void for_each(Fn fn) const {
    for (uint64_t bits = low_; bits; bits &= bits - 1) fn(static_cast<size_t>(std::countr_zero(bits)));
    for (size_t index : high_) fn(index);
  }

 private:
  static constexpr size_t kBits = 64;

  // Kept out of line, so that marking a low index inlines into every built-in's argument access.
  [[gnu::noinline]] void insert_high(size_t index) {
    auto at = std::lower_bound(high_.begin(), high_.end(), index);
    if (at == high_.end() || *at != index) high_.insert(at, index);
  }
  uint64_t low_ = 0;
  std::vector<size_t> high_;
};

}  // namespace tovin
