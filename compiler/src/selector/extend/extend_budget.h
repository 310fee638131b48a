#pragma once
// The bounds on the selectors one extending operation may make and on a store's extending work.
#include <cstdint>

namespace tovin {

// Bounds what extending may cost, two ways.
//
// The selectors one extending operation (registering a rule, recording an `@extend`, a
// selector.extend or selector.replace call) generates. Extending legitimately multiplies: every
// compound holding a target becomes one alternative per extender, and the alternatives of a
// complex selector are every path through them, woven. A stylesheet of a few lines can so ask
// for billions of selectors; past the limit the operation stops generating and fails with
// too_many_message() rather than running for hours and taking gigabytes. Every place that is
// about to make a number of selectors charges them first, so a count that is too large is
// refused before anything is allocated for it.
//
// The work of a store over its whole life: every selector generated or copied, every component
// woven, every cell of the weave's tables, every unification tried, every pair that trimming
// compares, every handle filed or rewritten. Selectors that extend each other in a loop can keep
// each operation under the selector limit while the operations together run for minutes, or
// spend seconds weaving long selectors into few results. A store may do kBaseWork plus
// kWorkPerStep for every rule registered and every extension recorded, so that what extending
// may cost grows linearly with the stylesheet; past that the operation under way fails with the
// same message.
class ExtendBudget {
 public:
  // Far above what any real stylesheet generates in one operation (their largest take a few
  // thousand), low enough to fail within seconds and a few hundred megabytes.
  static constexpr uint64_t kMaxGenerated = 1'000'000;
  // A second or two of the costliest work (weaving long selectors), far above what the
  // stylesheets of frameworks spend in all (tens of thousands).
  static constexpr uint64_t kBaseWork = 100'000'000;
  static constexpr uint64_t kWorkPerStep = 1'000;
  // The work of recording one extension, derived or written, in the store's maps and chains,
  // which hold it for the store's life.
  static constexpr uint64_t kRecordCost = 64;
  // The work of reading a recorded extension again, or of finding one recorded already.
  static constexpr uint64_t kVisitCost = 8;

  static constexpr const char* too_many_message() { return "@extend generates too many selectors: 1000000 or more."; }

  // Charges `count` more selectors, to the operation and to the work; false once either is spent,
  // and from then on (for the operation until reset()).
  bool spend(uint64_t count) {
    if (exhausted()) return false;
    used_ = count > kMaxGenerated - used_ ? kMaxGenerated + 1 : used_ + count;
    return charge(count);
  }
  // Counts `count` selectors that the operation stands for without making them, against the
  // operation's limit only: what making them costs is charged when they are made.
  bool defer(uint64_t count) {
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
  // Charges `units` of work; false once the work allowed is spent.
  bool charge(uint64_t units) {
    work_ = units > kNoMore - work_ ? kNoMore : work_ + units;
    return !exhausted();
  }
  // Allows kWorkPerStep more work, for a rule registered or an extension recorded.
  void allow_step() { allowed_ += kWorkPerStep; }
  void allow_steps(uint64_t count) { allowed_ += count * kWorkPerStep; }

  // The work charged so far.
  uint64_t work() const { return work_; }
  bool exhausted() const { return used_ > kMaxGenerated || work_ > allowed_; }
  // Starts the count of another operation; the work goes on.
  void reset() { used_ = 0; }

 private:
  static constexpr uint64_t kNoMore = UINT64_MAX / 2;

  uint64_t used_ = 0;
  uint64_t work_ = 0;
  uint64_t allowed_ = kBaseWork;
};

}  // namespace tovin
