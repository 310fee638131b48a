#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "support/scoped_shortcuts.h"
#include "value/arg_list.h"
#include "value/map_key_hash.h"
#include "value/sass_map.h"
#include "value/sass_value.h"

namespace tovin::map_key_hash_test {
namespace {

// Random keys built to meet each other: few base values, each written in several convertible
// units, nudged within and just past the tolerance, and nested in lists and maps.
class KeyMaker {
 public:
  explicit KeyMaker(uint64_t seed) : rng_(seed) {}

  SassValue key(int depth = 0) {
    switch (pick(depth < 2 ? 7 : 4)) {
      case 0:
      case 1:
        return number();
      case 2:
        return color();
      case 3:
        return pick(2) ? SassValue::quoted(std::string(1, static_cast<char>('a' + pick(4))))
                       : SassValue::unquoted(std::string(1, static_cast<char>('a' + pick(4))));
      case 4:
      case 5: {
        std::vector<SassValue> elems;
        const size_t size = pick(3);
        for (size_t i = 0; i < size; ++i) elems.push_back(key(depth + 1));
        if (pick(4) == 0) return SassValue::arg_list(ArgList(std::move(elems), {}, ListSeparator::Comma));
        return SassValue::list(std::move(elems), pick(2) ? ListSeparator::Comma : ListSeparator::Space,
                               pick(3) == 0 ? Brackets::Bracketed : Brackets::None);
      }
      default: {
        SassMap m;
        const size_t size = pick(3);
        for (size_t i = 0; i < size; ++i) m.insert(pick(2) ? key(depth + 1) : SassValue::quoted("k"), SourceSpan(), key(depth + 1));
        return SassValue::map(std::move(m));
      }
    }
  }

 private:
  size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }

  double nudge(double v) {
    static constexpr double kSteps[] = {0, 0, 0, 3e-12, -3e-12, 4.9e-12, -4.9e-12, 6e-12, 1e-11, -1.2e-11};
    return v + kSteps[pick(std::size(kSteps))];
  }

  SassValue number() {
    // Bucket edges of the index among them: 0.63 * 2^-32 and 2^12 inches.
    static constexpr double kBases[] = {0, 1, 2.5, -1, 0.63 / 4294967296.0, 1e-12, 96, 4096, 1e6, 1e17, 1e300};
    double base = kBases[pick(std::size(kBases))];
    switch (pick(12)) {
      case 0: return SassValue::number(std::numeric_limits<double>::infinity());
      case 1: return SassValue::number(std::nan(""));
      case 2: return SassValue::number(-0.0);
      default: break;
    }
    // The same length, angle or time in each of its units, or a unit that converts to nothing.
    struct Written {
      Unit::Tag tag;
      double per_base;
    };
    static constexpr Written kUnits[] = {
        {Unit::Tag::None, 1}, {Unit::Tag::Px, 96}, {Unit::Tag::In, 1}, {Unit::Tag::Cm, 2.54},
        {Unit::Tag::Mm, 25.4}, {Unit::Tag::Q, 101.6}, {Unit::Tag::Deg, 360}, {Unit::Tag::Turn, 1},
        {Unit::Tag::Rad, 2 * 3.141592653589793}, {Unit::Tag::S, 1}, {Unit::Tag::Ms, 1000},
        {Unit::Tag::Percent, 1}, {Unit::Tag::Em, 1},
    };
    const Written& w = kUnits[pick(std::size(kUnits))];
    return SassValue::number(nudge(base * w.per_base), Unit(w.tag));
  }

  SassValue color() {
    auto channel = [&]() {
      static constexpr double kChannels[] = {0, 1, 127.5, 255, 255, 300};
      return nudge(kChannels[pick(std::size(kChannels))]);
    };
    static constexpr double kAlphas[] = {1, 1, 0.5, 255, 2};
    double alpha = nudge(kAlphas[pick(std::size(kAlphas))]);
    return SassValue::color(Color({channel(), channel(), channel()}, alpha));
  }

  std::mt19937_64 rng_;
};

std::optional<size_t> first_equal(const std::vector<MapEntry>& entries, const SassValue& key) {
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].key.equals(key)) return i;
  }
  return std::nullopt;
}

TEST(MapKeyHash, EveryKeyEqualToAnotherIsFiledWhereTheOtherProbes) {
  KeyMaker maker(7);
  std::vector<SassValue> keys;
  for (int i = 0; i < 700; ++i) keys.push_back(maker.key());
  size_t equal_pairs = 0;
  for (const SassValue& a : keys) {
    const MapKeyHashes filed = map_key_filing_hash(a);
    for (const SassValue& b : keys) {
      if (&a == &b || !a.equals(b)) continue;
      ++equal_pairs;
      ASSERT_EQ(filed.count, 1u) << a.debug_text();
      const MapKeyHashes probes = map_key_probe_hashes(b);
      if (probes.scan) continue;
      const auto end = probes.hashes.begin() + static_cast<std::ptrdiff_t>(probes.count);
      EXPECT_NE(std::find(probes.hashes.begin(), end, filed.hashes[0]), end)
          << a.debug_text() << " is not where " << b.debug_text() << " looks";
    }
  }
  EXPECT_GT(equal_pairs, 2000u);  // the keys do meet, across units and within the tolerance
  EXPECT_TRUE(map_key_filing_hash(SassValue::number(std::nan(""))).equals_nothing());
}

// A map and a plain list of entries take the same inserts and answer the same lookups; the
// list finds keys by scanning, the first equal one in order, as the map's general lookup does.
// The map's index is on in every build here.
TEST(MapKeyHash, LookupsAgreeWithAScanInOrder) {
  testing_shortcuts::ScopedShortcuts shortcuts(true);
  for (uint64_t seed : {1u, 2u, 3u}) {
    KeyMaker maker(seed);
    SassMap map;
    std::vector<MapEntry> scanned;
    for (int i = 0; i < 1500; ++i) {
      SassValue key = maker.key();
      SassValue value = SassValue::number(i);
      if (std::optional<size_t> at = first_equal(scanned, key)) {
        scanned[*at].value = value;
      } else {
        scanned.push_back(MapEntry{key, SourceSpan(), value});
      }
      map.insert(key, SourceSpan(), value);
    }
    ASSERT_EQ(map.size(), scanned.size()) << seed;
    for (size_t i = 0; i < scanned.size(); ++i) {
      // The same records in the same order (by their text: a NaN equals nothing).
      ASSERT_EQ(map.entries()[i].key.debug_text(), scanned[i].key.debug_text()) << seed << " " << i;
      ASSERT_EQ(map.entries()[i].value.debug_text(), scanned[i].value.debug_text()) << seed << " " << i;
    }
    for (int i = 0; i < 3000; ++i) {
      SassValue key = maker.key();
      EXPECT_EQ(map.find(key), first_equal(scanned, key)) << key.debug_text();
      EXPECT_EQ(map.find_in_order(key), first_equal(scanned, key)) << key.debug_text();
    }
    // Every entry finds itself, or the first key before it that equals it.
    for (const MapEntry& e : scanned) EXPECT_EQ(map.find(e.key), first_equal(scanned, e.key)) << e.key.debug_text();
  }
}

}  // namespace
}  // namespace tovin::map_key_hash_test
