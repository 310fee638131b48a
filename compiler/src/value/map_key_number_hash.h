#pragma once
// What a number (or a colour channel) adds to a map key's hash, in agreement with fuzzy
// equality, across units that convert.
#include <array>
#include <cstddef>
#include <cstdint>

namespace tovin {

struct SassNumber;

// Mixes `v` into `h`: the step that combines the parts of a key's hash.
uint64_t key_hash_mix(uint64_t h, uint64_t v);

// The bits of `x` that every double fuzzily equal to it (without conversion) shares.
uint64_t key_hash_exact_bits(double x);

// The hashes a number is probed with: one, two near a bucket's edge, one more for a huge one.
struct NumberKeyHashes {
  static constexpr size_t kMax = 4;
  // The first `count` are set.
  std::array<uint64_t, kMax> hashes;
  size_t count = 0;
  // Too many buckets to name (never, by the bounds in the .cpp): the caller compares with every key.
  bool wide = false;
};

// The one hash `n` is filed under.
uint64_t number_key_filing_hash(const SassNumber& n);
// Every hash that a number `e` with `e.equals(n)` is filed under (the filed number on the
// left, as a map compares its entries' keys).
NumberKeyHashes number_key_probe_hashes(const SassNumber& n);
// A hash that every number equal to `n`, on either side, has exactly: the filing hash where
// equality needs no conversion, else only the kind of the unit.
uint64_t number_key_shape_hash(const SassNumber& n);
// Whether some number z may equal both, `x.equals(z) && y.equals(z)`, while x and y are
// unequal: never across shapes; always for one shape without conversion, where z would show
// that x and y share their rounding; for units that convert, when x and y lie close together.
bool number_keys_may_meet(const SassNumber& x, const SassNumber& y);

}  // namespace tovin
