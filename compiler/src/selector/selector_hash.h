#pragma once
// The structural hash of selectors, and the hash functors of maps keyed by them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "selector/forward.h"

namespace tovin {

// Running hash of a selector's compared fields. Maps keyed by selectors start it from their own
// seed, so equal selectors hash alike within one map and layouts differ between maps.
class SelectorHasher {
 public:
  explicit SelectorHasher(uint64_t seed) : state_(seed) {}

  void add(uint64_t word) {
    state_ ^= word + 0x9E3779B97F4A7C15ull + (state_ << 6) + (state_ >> 2);
    state_ *= 0xBF58476D1CE4E5B9ull;
    state_ ^= state_ >> 31;
  }
  // A text by its keyed hash, so that crafted texts cannot aim at one bucket.
  void add_text(std::string_view text);

  uint64_t finish() const {
    uint64_t h = state_;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return h;
  }

 private:
  uint64_t state_;
};

// Hash functors for maps and sets keyed by selectors (equality is the structural `==`).
//
// Not noexcept on purpose: the standard hash maps then keep each node's hash, so a lookup does
// not hash again every selector of the bucket it walks, nor a rehash every key.
struct SimpleSelectorHash {
  uint64_t seed = 0;
  size_t operator()(const SimpleSelector& selector) const;
};
struct ComplexSelectorHash {
  uint64_t seed = 0;
  size_t operator()(const ComplexSelector& selector) const noexcept;
};
struct SelectorListHash {
  uint64_t seed = 0;
  size_t operator()(const SelectorList& list) const noexcept;
};

}  // namespace tovin
