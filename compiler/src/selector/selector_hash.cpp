/*
 * Hashes selectors for maps keyed by them: each functor starts a hasher from its seed, lets the
 * selector feed in its fields and returns the finished value.
 */
#include "selector/selector_hash.h"

#include "selector/list.h"
#include "selector/pseudo_content.h"
#include "utils/seeded_hash.h"

namespace tovin {

void SelectorHasher::add_text(std::string_view text) {
  add(text.size());
  add(seeded_hash_bytes(text.data(), text.size()));
}

uint64_t cached_selector_hash_seed() {
  // Worked out once, on the first call, so hashes cached in different pseudo records can be
  // compared.
  static const uint64_t seed = [] {
    static constexpr char kLabel[] = "selector";
    // The minus one leaves out the terminating zero byte.
    return seeded_hash_bytes(kLabel, sizeof kLabel - 1);
  }();
  return seed;
}

size_t SimpleSelectorHash::operator()(const SimpleSelector& selector) const {
  SelectorHasher hasher(seed);
  selector.hash(hasher);
  return static_cast<size_t>(hasher.finish());
}

size_t ComplexSelectorHash::operator()(const ComplexSelector& selector) const noexcept {
  SelectorHasher hasher(seed);
  selector.hash(hasher);
  return static_cast<size_t>(hasher.finish());
}

size_t SelectorListHash::operator()(const SelectorList& list) const noexcept {
  SelectorHasher hasher(seed);
  list.hash(hasher);
  return static_cast<size_t>(hasher.finish());
}

}  // namespace tovin
