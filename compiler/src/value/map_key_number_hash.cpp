// The number part of the hashes behind the shortcut of SassMap's index (its comment is in
// sass_map.cpp; these hashes are read only there, and only while the switch is on).
//
// A number whose unit converts is filed by the bucket B(c) of its value c in the largest unit
// of its kind (inches, turns, seconds, kilohertz, dppx), and probed with every bucket that an
// equal number may lie in. Why that agrees with equality:
//
// An entry e = a U equals a key k = b V (the entry on the left) when fuzzy_equals(a, b'), with
// b' = b for U = V, else b' = fl(b f), f = fl(F), F = s_V / s_U the exact ratio of the units'
// sizes (each factor of the table is one rounding of its ratio, π taken as the double
// std::numbers::pi throughout). The canonical factors g_U = fl(G_U), G_U = s_U / s_C, lie in
// [1/1000, 1], and u = 2^-53. The entry is filed by c_e = fl(a g_U), the key probes around
// c_k = fl(b g_V); neither overflows, since g <= 1.
//
// 1. b' finite. Equality needs a = b' + d with |d| <= 1e-11 (1 + 3u). Writing each rounding
//    as a factor (1 + e_i), |e_i| <= u,
//      c_e = (b F (1+e1)(1+e2) + d) G_U (1+e3)(1+e4),   c_k = b F G_U (1+e5)(1+e6),
//    so |c_e - c_k| <= 6.01 u |c_k| + 1.0001e-11 + 2^-1072 (subnormal products). The spread
//    s = 1.01e-11 + |c_k| 2^-48 is larger even as computed, so c_k - s <= c_e <= c_k + s, and
//    since rounding and B never decrease, B(fl(c_k - s)) <= B(c_e) <= B(fl(c_k + s)): the probe
//    names every bucket from the one to the other.
// 2. b finite, b' = +-inf: the product overflowed, so |b F| > 2^1023.9 and, with G_U >= 2^-10,
//    |c_k| > 2^1013. Only a = b', the same infinity, equals b'; it is filed under B(+-inf),
//    which every key with |c_k| >= 2^1000 probes as well.
// 3. b infinite: b' is the same infinity and equals only a = b'; then c_e = c_k.
// A NaN equals nothing. Equality need be neither symmetric nor transitive for this (an
// infinity of px equals 1e308in, which converts to it, but not the other way round).
//
// B below 2^12 in magnitude: floor(c 2^24 + 0.381966), so that whole, half and third values
// (whole px in inches) sit well inside a bucket; keys closer than 2^-24 share one. From 2^12
// on, 2^16 consecutive doubles make a bucket (2^-24 wide at 2^12, a relative width of 2^-37 to
// 2^-36), infinity alone at the top; mirrored for negative values. Every bucket is far wider
// than a probe interval (2 s, at most 2^-47 |c| + 2.02e-11), which so names one bucket, or two
// near an edge (about one number in a thousand), and for a huge number infinity's as well:
// lists of such numbers seldom multiply their probes.
//
// Two unequal numbers x and y that one z equals (number_keys_may_meet) lie, by case 1, in
// buckets of one probe interval, at most one apart; by case 2 one of them is an infinity and
// the other that infinity or, by case 1 again, past 2^1012 with the same sign; by case 3 both
// are z's infinity.
// Compared with the general lookup by compiler/tests/value/map_key_hash_test.cpp.
#include "value/map_key_number_hash.h"

#include <bit>
#include <cmath>
#include <limits>
#include <optional>

#include "unit/conversion.h"
#include "value/number.h"

namespace tovin {
namespace {

// Keeps numbers apart from the other kinds of value (whose tags map_key_hash.cpp counts from 0x5a17).
constexpr uint64_t kNumberKeyTag = 0x5a17 + 3;

std::optional<Unit::Tag> canonical_unit(UnitKind kind) {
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

constexpr double kLinearLimit = 0x1p12;
constexpr double kLinearScale = 0x1p24;
constexpr double kGridOffset = 0.381966;
constexpr int kDoublesPerBucketLog2 = 16;
// Past the last linear bucket, floor(2^12 * 2^24 + offset).
constexpr int64_t kFirstOuterBucket = (int64_t{1} << 36) + 1;
constexpr int64_t kNaNBucket = INT64_MIN;
// Keys this large may equal an infinity after a conversion (case 2).
constexpr double kMayOverflow = 0x1p1000;

int64_t bucket(double c) {
  if (std::isnan(c)) return kNaNBucket;
  const double magnitude = std::fabs(c);
  if (magnitude < kLinearLimit) return static_cast<int64_t>(std::floor(c * kLinearScale + kGridOffset));
  const uint64_t steps = (std::bit_cast<uint64_t>(magnitude) - std::bit_cast<uint64_t>(kLinearLimit)) >>
                         kDoublesPerBucketLog2;
  const int64_t outer = kFirstOuterBucket + static_cast<int64_t>(steps);
  return c < 0 ? -outer : outer;
}

// The value in the canonical unit, or none for a unit that converts to no other.
std::optional<double> canonical_value(const SassNumber& n) {
  const std::optional<Unit::Tag> canonical = canonical_unit(n.unit.kind());
  if (!canonical) return std::nullopt;
  return n.value() * unit_conversion_factor(n.unit, Unit(*canonical)).value_or(1.0);
}

uint64_t dimension_hash(const SassNumber& n) {
  return key_hash_mix(kNumberKeyTag, 0x100 + static_cast<uint64_t>(n.unit.kind()));
}

uint64_t exact_number_hash(const SassNumber& n) {
  const uint64_t unit = key_hash_mix(kNumberKeyTag, n.unit.is_none() ? 0 : n.unit.hash());
  return key_hash_mix(unit, key_hash_exact_bits(n.value()));
}

}  // namespace

uint64_t key_hash_mix(uint64_t h, uint64_t v) {
  uint64_t x = (h * 0x9e3779b97f4a7c15ULL) ^ v;
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ULL;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

// Fuzzy equality compares values rounded to 10^-11 (fuzzy_equals), so equal values share that
// rounding. Where doubles lie further apart than the tolerance (from 2^16 on, which covers every
// value whose rounding would not fit 53 bits) only equal doubles are equal. Signed zeros are one
// value.
uint64_t key_hash_exact_bits(double x) {
  const double scaled = x * kFuzzyScale;
  const double key = std::fabs(scaled) < 0x1p53 ? std::round(scaled) : x;
  return std::bit_cast<uint64_t>(key + 0.0);
}

uint64_t number_key_filing_hash(const SassNumber& n) {
  const std::optional<double> c = canonical_value(n);
  if (!c) return exact_number_hash(n);
  return key_hash_mix(dimension_hash(n), static_cast<uint64_t>(bucket(*c)));
}

NumberKeyHashes number_key_probe_hashes(const SassNumber& n) {
  NumberKeyHashes out;
  const std::optional<double> c = canonical_value(n);
  if (!c || !std::isfinite(*c)) {
    out.hashes[0] = number_key_filing_hash(n);
    out.count = 1;
    return out;
  }
  const uint64_t dimension = dimension_hash(n);
  const double spread = 1.01 * kFuzzyEpsilon + std::fabs(*c) * 0x1p-48;
  const int64_t low = bucket(*c - spread);
  const int64_t high = bucket(*c + spread);
  // At most two, as the comment at the top shows; more would leave no room for infinity's.
  if (high - low >= static_cast<int64_t>(NumberKeyHashes::kMax) - 1) {
    out.wide = true;
    return out;
  }
  for (int64_t b = low; b <= high; ++b) out.hashes[out.count++] = key_hash_mix(dimension, static_cast<uint64_t>(b));
  const int64_t infinite = bucket(std::copysign(std::numeric_limits<double>::infinity(), *c));
  if (std::fabs(*c) >= kMayOverflow && (infinite < low || infinite > high)) {
    out.hashes[out.count++] = key_hash_mix(dimension, static_cast<uint64_t>(infinite));
  }
  return out;
}

uint64_t number_key_shape_hash(const SassNumber& n) {
  return canonical_unit(n.unit.kind()) ? dimension_hash(n) : exact_number_hash(n);
}

bool number_keys_may_meet(const SassNumber& x, const SassNumber& y) {
  if (number_key_shape_hash(x) != number_key_shape_hash(y)) return false;
  const std::optional<double> cx = canonical_value(x);
  const std::optional<double> cy = canonical_value(y);
  if (!cx || !cy) return true;
  if (std::isnan(*cx) || std::isnan(*cy)) return false;
  const int64_t bx = bucket(*cx);
  const int64_t by = bucket(*cy);
  if (bx >= by - 1 && bx <= by + 1) return true;
  return std::signbit(*cx) == std::signbit(*cy) && std::fabs(*cx) >= kMayOverflow && std::fabs(*cy) >= kMayOverflow;
}

}  // namespace tovin
