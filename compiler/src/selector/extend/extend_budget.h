#pragma once
// The bound on the selectors one extending operation may make.
#include <cstdint>

namespace tovin {

// Bounds the selectors one extending operation (registering a rule, recording an `@extend`, a
// selector.extend or selector.replace call) may generate. Extending legitimately multiplies:
// every compound holding a target becomes one alternative per extender, and the alternatives of
// a complex selector are every path through them, woven. A stylesheet of a few lines can so ask
// for billions of selectors; past the limit the operation stops generating and fails with
// too_many_message() rather than running for hours and taking gigabytes.
//
// Every place that is about to make a number of selectors charges them first, so a count that
// is too large is refused before anything is allocated for it.
class ExtendBudget {
 public:
  // Far above what any real stylesheet generates in one operation (their largest take a few
  // thousand), low enough to fail within seconds and a few hundred megabytes.
  static constexpr uint64_t kMaxGenerated = 1'000'000;

  static constexpr const char* too_many_message() { return "@extend generates too many selectors: 1000000 or more."; }

  // Charges `count` more selectors; false once the operation has gone past the limit, and from
  // then on until reset().
  bool spend(uint64_t count) {
    if (exhausted()) return false;
    used_ = count > kMaxGenerated - used_ ? kMaxGenerated + 1 : used_ + count;
    return !exhausted();
  }
  // spend() of the number of ways to take one of each of `sizes`, a product that saturates.
  template <class Sizes>
  bool spend_product(const Sizes& sizes) {
    uint64_t product = 1;
    for (const auto& size : sizes) {
      const uint64_t n = size.size();
      if (n != 0 && product > (kMaxGenerated + 1) / n) return spend(kMaxGenerated + 1);
      product *= n;
    }
    return spend(product);
  }
  bool exhausted() const { return used_ > kMaxGenerated; }
  void reset() { used_ = 0; }

 private:
  uint64_t used_ = 0;
};

}  // namespace tovin
