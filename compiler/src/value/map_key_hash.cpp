// The hashes behind the shortcut of SassMap's index (sass_map.cpp), which alone reads them and
// only while the switch is on; compared with the general lookup by
// compiler/tests/value/map_key_hash_test.cpp and compiler/tests/value/map_lookup_test.cpp.
#include "value/map_key_hash.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>

#include "unit/conversion.h"
#include "utils/seeded_hash.h"
#include "value/arg_list.h"
#include "value/calculation.h"
#include "value/function.h"
#include "value/sass_map.h"
#include "value/sass_value.h"

namespace tovin {
namespace {

using Kind = SassValue::Kind;

// Containers nested deeper than this contribute only their kind and size: equal values have
// the same shape, so the hash stays true, and the walk stays shallow.
constexpr size_t kKeyHashDepth = 4;

// A number with units that convert is bucketed by its value in the largest unit of its kind,
// so that every conversion factor is at most 1 and equal numbers differ there by at most the
// tolerance plus the rounding of the conversions.
std::optional<Unit::Tag> key_hash_canonical_unit(UnitKind kind) {
  switch (kind) {
    case UnitKind::AbsoluteLength: return Unit::Tag::In;
    case UnitKind::Angle: return Unit::Tag::Turn;
    case UnitKind::Time: return Unit::Tag::S;
    case UnitKind::Frequency: return Unit::Tag::Khz;
    case UnitKind::Resolution: return Unit::Tag::Dppx;
    case UnitKind::FontRelative:
    case UnitKind::Viewport:
    case UnitKind::Other:
    case UnitKind::None:
      return std::nullopt;
  }
  return std::nullopt;
}

// The most two equal numbers differ by in the canonical unit: the tolerance, and a relative
// allowance for the few roundings of a conversion (each under 2^-52).
double key_hash_tolerance(double canonical) { return 1.01 * kFuzzyEpsilon + std::fabs(canonical) * 0x1p-46; }

// Buckets of canonical values, non-decreasing in the value, and at least twice as wide as the
// spread of equal numbers, so that a probe names two or three of them: 2^-32 wide up to 2^12,
// then 2^8 doubles wide (a relative width of at least 2^-45). Narrow, so that keys that differ
// by little more than the tolerance seldom share one. Values past 2^1000 (infinity too) share
// the last bucket, since a conversion may overflow one of two equal numbers. The grid is
// offset so that whole and half values sit inside a bucket, not on its edge.
constexpr double kKeyHashLinearLimit = 0x1p12;
constexpr double kKeyHashLinearScale = 0x1p32;
constexpr int kKeyHashDoublesPerBucketLog2 = 8;
constexpr double kKeyHashLargest = 0x1p1000;
constexpr int64_t kKeyHashNaNBucket = INT64_MIN;

int64_t key_hash_bucket_of_magnitude(double c) {
  if (c < kKeyHashLinearLimit) return static_cast<int64_t>(std::floor(c * kKeyHashLinearScale + 0.37));
  const double capped = std::min(c, kKeyHashLargest);
  const uint64_t steps = (std::bit_cast<uint64_t>(capped) - std::bit_cast<uint64_t>(kKeyHashLinearLimit)) >>
                         kKeyHashDoublesPerBucketLog2;
  // Past the last linear bucket, floor(2^12 * 2^32 + 0.37).
  return (int64_t{1} << 44) + 1 + static_cast<int64_t>(steps);
}

int64_t key_hash_bucket(double c) {
  if (std::isnan(c)) return kKeyHashNaNBucket;
  if (c < 0) return -1 - key_hash_bucket_of_magnitude(-c);
  return key_hash_bucket_of_magnitude(c);
}

// The bits of the value that numbers equal to `x` without conversion share: the tolerance
// compares values rounded to 10^-11, and where doubles lie further apart than that only equal
// doubles are equal. Signed zeros are one value.
uint64_t key_hash_exact_bits(double x) {
  const double scaled = x * kFuzzyScale;
  const double key = std::fabs(scaled) < 0x1p53 ? std::round(scaled) : x;
  return std::bit_cast<uint64_t>(key + 0.0);
}

uint64_t key_hash_mix(uint64_t h, uint64_t v) {
  uint64_t x = (h * 0x9e3779b97f4a7c15ULL) ^ v;
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ULL;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

// Tags that keep the kinds apart; argument lists hash as lists, since one may equal a comma list.
constexpr uint64_t kKeyHashTagBase = 0x5a17;
uint64_t key_hash_tag(Kind kind) {
  return kKeyHashTagBase + static_cast<uint64_t>(kind == Kind::ArgList ? Kind::List : kind);
}

// A set of partial hashes: one when filing, the choices of all neighbouring buckets when
// probing. A product that would outgrow MapKeyHashes::kMax overflows.
struct KeyHashSet {
  // The first `n` are set.
  std::array<uint64_t, MapKeyHashes::kMax> h;
  size_t n = 0;
  bool overflow = false;

  static KeyHashSet of(uint64_t v) {
    KeyHashSet s;
    s.h[0] = v;
    s.n = 1;
    return s;
  }

  // Every element of this set followed by every element of `part`, in order (sum: unordered).
  void then(const KeyHashSet& part, bool sum = false) {
    if (overflow || part.overflow || n * part.n > MapKeyHashes::kMax) {
      overflow = true;
      return;
    }
    std::array<uint64_t, MapKeyHashes::kMax> out;
    size_t k = 0;
    for (size_t i = 0; i < n; ++i) {
      for (size_t j = 0; j < part.n; ++j) out[k++] = sum ? h[i] + part.h[j] : key_hash_mix(h[i], part.h[j]);
    }
    std::copy_n(out.begin(), k, h.begin());
    n = k;
  }
};

class KeyHasher {
 public:
  explicit KeyHasher(bool probing) : probing_(probing) {}

  KeyHashSet value(const SassValue& v, size_t depth) const {
    const uint64_t tag = key_hash_tag(v.kind());
    switch (v.kind()) {
      case Kind::True:
      case Kind::False:
      case Kind::Null:
        return KeyHashSet::of(tag);
      case Kind::Dimension:
        return number(v.as_number());
      case Kind::String:
        return KeyHashSet::of(map_key_text_hash(v.string_text()));
      case Kind::Color: {
        const Color& c = v.as_color();
        uint64_t h = tag;
        h = key_hash_mix(h, key_hash_exact_bits(std::min(c.stored_alpha, 1.0)));
        for (double channel : {c.rgba.red, c.rgba.green, c.rgba.blue}) {
          h = key_hash_mix(h, key_hash_exact_bits(std::min(channel, 255.0)));
        }
        return KeyHashSet::of(h);
      }
      case Kind::List:
        return elements(tag, v.list_elems(), depth);
      case Kind::ArgList:
        return elements(tag, v.as_arg_list().elems, depth);
      case Kind::Map:
        return map(tag, v.as_map(), depth);
      case Kind::FunctionRef: {
        const SassFunction& f = v.as_function();
        return KeyHashSet::of(key_hash_mix(key_hash_mix(tag, static_cast<uint64_t>(f.kind())), f.name.key()));
      }
      case Kind::Calculation: {
        const SassCalculation& c = v.as_calculation();
        return KeyHashSet::of(key_hash_mix(key_hash_mix(tag, static_cast<uint64_t>(c.name)), c.args.size()));
      }
    }
    return KeyHashSet::of(tag);
  }

 private:
  KeyHashSet number(const SassNumber& n) const {
    const uint64_t tag = key_hash_tag(Kind::Dimension);
    const std::optional<Unit::Tag> canonical = key_hash_canonical_unit(n.unit.kind());
    if (!canonical) {
      const uint64_t dimension = key_hash_mix(tag, n.unit.is_none() ? 0 : n.unit.hash());
      return KeyHashSet::of(key_hash_mix(dimension, key_hash_exact_bits(n.value())));
    }
    const uint64_t dimension = key_hash_mix(tag, 0x100 + static_cast<uint64_t>(n.unit.kind()));
    const double c = n.value() * unit_conversion_factor(n.unit, Unit(*canonical)).value_or(1.0);
    if (!probing_ || std::isnan(c)) return KeyHashSet::of(key_hash_mix(dimension, static_cast<uint64_t>(key_hash_bucket(c))));
    // Every bucket an equal number may lie in; the bucket only grows with the value.
    const double clamped = std::clamp(c, -kKeyHashLargest, kKeyHashLargest);
    const double spread = key_hash_tolerance(clamped);
    const int64_t low = key_hash_bucket(clamped - spread);
    const int64_t high = key_hash_bucket(clamped + spread);
    KeyHashSet set;
    if (high - low >= static_cast<int64_t>(MapKeyHashes::kMax)) {
      set.overflow = true;
      return set;
    }
    for (int64_t b = low; b <= high; ++b) set.h[set.n++] = key_hash_mix(dimension, static_cast<uint64_t>(b));
    return set;
  }

  KeyHashSet elements(uint64_t tag, const std::vector<SassValue>& elems, size_t depth) const {
    KeyHashSet set = KeyHashSet::of(key_hash_mix(tag, elems.size()));
    if (depth >= kKeyHashDepth) return set;
    for (const SassValue& e : elems) {
      set.then(value(e, depth + 1));
      if (set.overflow) break;
    }
    return set;
  }

  // Order plays no part in map equality: the entries' hashes are summed. Only entries with
  // string keys count, since a string key equals exactly one key of an equal map.
  KeyHashSet map(uint64_t tag, const SassMap& m, size_t depth) const {
    KeyHashSet set = KeyHashSet::of(key_hash_mix(tag, m.size()));
    if (depth >= kKeyHashDepth) return set;
    KeyHashSet sum = KeyHashSet::of(0);
    for (const MapEntry& e : m.entries()) {
      if (!e.key.is_string()) continue;
      KeyHashSet entry = value(e.key, depth + 1);
      entry.then(value(e.value, depth + 1));
      sum.then(entry, true);
      if (sum.overflow) break;
    }
    set.then(sum);
    return set;
  }

  bool probing_;
};

MapKeyHashes map_key_hashes(const SassValue& key, bool probing) {
  MapKeyHashes out;
  // Texts are the common keys, and already hashed under the process's key.
  if (key.is_string()) {
    out.hashes[0] = map_key_text_hash(key.string_text());
    out.count = 1;
    return out;
  }
  if (key.is_number() && std::isnan(key.as_number().value())) return out;
  const KeyHashSet set = KeyHasher(probing).value(key, 0);
  if (set.overflow) {
    out.scan = true;
    return out;
  }
  // A per-process key, so that which keys share a slot cannot be planned from outside.
  static const uint64_t seed = fresh_hash_seed();
  for (size_t i = 0; i < set.n; ++i) out.hashes[i] = key_hash_mix(seed, set.h[i]);
  out.count = set.n;
  return out;
}

}  // namespace

uint64_t map_key_text_hash(const std::string& text) { return seeded_hash_bytes(text.data(), text.size()); }

MapKeyHashes map_key_filing_hash(const SassValue& key) { return map_key_hashes(key, false); }

MapKeyHashes map_key_probe_hashes(const SassValue& key) { return map_key_hashes(key, true); }

}  // namespace tovin
