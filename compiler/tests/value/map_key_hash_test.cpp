#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "support/scoped_shortcuts.h"
#include "unit/unit.h"
#include "value/number.h"
#include "value/arg_list.h"
#include "value/calculation.h"
#include "value/map_key_hash.h"
#include "value/map_key_number_hash.h"
#include "value/sass_map.h"
#include "value/sass_value.h"

namespace tovin::map_key_hash_test {
namespace {

// Random keys built to meet each other: few base values, each written in several convertible
// units, nudged within and just past the tolerance, and nested in lists, maps (the same entries
// again in another order) and calculations.
class KeyMaker {
 public:
  explicit KeyMaker(uint64_t seed) : rng_(seed) {}

  SassValue key(int depth = 0) {
    switch (pick(depth < 2 ? 10 : 5)) {
      case 0:
      case 1:
        return number();
      case 2:
        return color();
      case 3:
        return pick(2) ? SassValue::quoted(std::string(1, static_cast<char>('a' + pick(4))))
                       : SassValue::unquoted(std::string(1, static_cast<char>('a' + pick(4))));
      case 4:
        return SassValue::calculation(calculation(depth));
      case 5:
      case 6: {
        std::vector<SassValue> elems;
        const size_t size = pick(3);
        for (size_t i = 0; i < size; ++i) elems.push_back(key(depth + 1));
        return list(std::move(elems));
      }
      case 7: {
        // Five to eight single-element lists around one key.
        SassValue v = key(depth + 1);
        for (size_t levels = 5 + pick(4); levels > 0; --levels) v = list({v});
        return v;
      }
      case 8: {
        // Five or six numbers with units.
        std::vector<SassValue> elems;
        for (size_t i = 5 + pick(2); i > 0; --i) elems.push_back(number());
        return list(std::move(elems));
      }
      default:
        return map(depth);
    }
  }

 private:
  size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }

  double nudge(double v) {
    static constexpr double kSteps[] = {0, 0, 0, 3e-12, -3e-12, 4.9e-12, -4.9e-12, 6e-12, 1e-11, -1.2e-11};
    return v + kSteps[pick(std::size(kSteps))];
  }

  SassValue list(std::vector<SassValue> elems) {
    if (pick(4) == 0) return SassValue::arg_list(ArgList(std::move(elems), {}, pick(2) ? ListSeparator::Comma : ListSeparator::Space));
    return SassValue::list(std::move(elems), pick(2) ? ListSeparator::Comma : ListSeparator::Space,
                           pick(3) == 0 ? Brackets::Bracketed : Brackets::None);
  }

  SassValue map(int depth) {
    if (!last_map_.empty() && pick(3) == 0) {
      // The entries of the map made last, in reverse order.
      SassMap m;
      for (auto e = last_map_.rbegin(); e != last_map_.rend(); ++e) m.insert(e->first, SourceSpan(), e->second);
      return SassValue::map(std::move(m));
    }
    SassMap m;
    last_map_.clear();
    const size_t size = pick(4);
    for (size_t i = 0; i < size; ++i) {
      SassValue k = pick(3) ? key(depth + 1) : SassValue::quoted("k");
      SassValue v = pick(2) ? key(depth + 1) : SassValue::number(static_cast<double>(pick(2)));
      last_map_.emplace_back(k, v);
      m.insert(k, SourceSpan(), v);
    }
    return SassValue::map(std::move(m));
  }

  SassCalculation calculation(int depth) {
    auto arg = [&]() {
      switch (pick(4)) {
        case 0: return CalculationArg::interpolation(pick(2) ? "10%" : "var(--x)");
        case 1:
          if (depth < 3) return CalculationArg::calculation(calculation(depth + 1));
          [[fallthrough]];
        default: return CalculationArg::number(number().as_number());
      }
    };
    static constexpr CalculationName kNames[] = {CalculationName::Calc, CalculationName::Min, CalculationName::Max};
    const CalculationName name = kNames[pick(std::size(kNames))];
    if (name == CalculationName::Calc) {
      CalculationArg lhs = arg();
      return SassCalculation(name, {CalculationArg::operation(std::move(lhs), pick(2) ? BinaryOp::Plus : BinaryOp::Minus, arg())});
    }
    std::vector<CalculationArg> args;
    for (size_t i = 1 + pick(2); i > 0; --i) args.push_back(arg());
    return SassCalculation(name, std::move(args));
  }

  SassValue number() {
    // Among them the edges of the index's buckets: 0.618034 * 2^-24, 2^12, 2^1000 inches, and
    // lengths that overflow in their smallest units.
    static constexpr double kBases[] = {0, 1, 2.5, -1, 0.618034 / 16777216.0, 1e-12, 96, 4096, 1e6, 1e17,
                                        1e300, 0x1p1000, 3e305, -3e305, 1.7e308};
    double base = kBases[pick(std::size(kBases))];
    switch (pick(12)) {
      case 0: base = pick(2) ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity(); break;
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
  std::vector<std::pair<SassValue, SassValue>> last_map_;
};

std::optional<size_t> first_equal(const std::vector<MapEntry>& entries, const SassValue& key) {
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].key.equals(key)) return i;
  }
  return std::nullopt;
}

// A key equal to `filed` (on the right of the comparison) looks where `filed` is.
testing::AssertionResult probes_where_filed(const SassValue& filed, const SassValue& probed) {
  const MapKeyHashes at = map_key_filing_hash(filed);
  if (at.count != 1) return testing::AssertionFailure() << filed.debug_text() << " is not filed";
  const MapKeyHashes probes = map_key_probe_hashes(probed);
  if (probes.scan) return testing::AssertionSuccess();
  const auto end = probes.hashes.begin() + static_cast<std::ptrdiff_t>(probes.count);
  if (std::find(probes.hashes.begin(), end, at.hashes[0]) != end) return testing::AssertionSuccess();
  return testing::AssertionFailure() << filed.debug_text() << " is not where " << probed.debug_text() << " looks";
}

TEST(MapKeyHash, EveryKeyEqualToAnotherIsFiledWhereTheOtherProbes) {
  KeyMaker maker(7);
  std::vector<SassValue> keys;
  for (int i = 0; i < 1000; ++i) keys.push_back(maker.key());
  size_t equal_pairs = 0;
  size_t equal_composites = 0;
  for (const SassValue& a : keys) {
    for (const SassValue& b : keys) {
      if (&a == &b || !a.equals(b)) continue;
      ++equal_pairs;
      equal_composites += !a.is_number() && !a.is_string() && a.kind() != SassValue::Kind::Color;
      EXPECT_TRUE(probes_where_filed(a, b));
    }
  }
  // The keys do meet, across units, within the tolerance and in containers.
  EXPECT_GT(equal_pairs, 2000u);
  EXPECT_GT(equal_composites, 300u);
  EXPECT_TRUE(map_key_filing_hash(SassValue::number(std::nan(""))).equals_nothing());
}

// Lengths, angles, times, frequencies and resolutions at the edges of the buckets (in the
// largest unit: 0.618034 * 2^-24 and its neighbours, 2^12 where the buckets turn relative, 2^1000
// from where keys also probe for infinity, values that overflow in a smaller unit), written in
// each unit of their kind, converted into each other one and moved by a few ulps and by
// fractions of the tolerance. Every filed number equal to a probed one is found, and two filed
// numbers that one probed number equals may meet.
TEST(MapKeyHash, EqualNumbersAcrossUnitsAtTheEdgesOfBuckets) {
  const double inf = std::numeric_limits<double>::infinity();
  const double kCanonical[] = {0, -0.0, 0.618034 / 16777216.0, -0.381966 / 16777216.0, 1.381966 / 16777216.0, 1e-300, 5e-324,
                               1, -1, 4096, -4096, std::nextafter(4096.0, 0.0), 0x1p1000, std::nextafter(0x1p1000, 0.0),
                               -0x1p1000, 1e305, 1.7e308, std::numeric_limits<double>::max(), inf, -inf};
  using Tag = Unit::Tag;
  const std::vector<std::vector<Tag>> kKinds = {{Tag::In, Tag::Px, Tag::Cm, Tag::Mm, Tag::Q, Tag::Pt, Tag::Pc},
                                                {Tag::Turn, Tag::Deg, Tag::Grad, Tag::Rad},
                                                {Tag::S, Tag::Ms},
                                                {Tag::Khz, Tag::Hz},
                                                {Tag::Dppx, Tag::Dpi, Tag::Dpcm}};
  const double kNudges[] = {0, 3e-12, -3e-12, 9e-12, -9e-12, 2e-11};
  size_t equal_pairs = 0;
  size_t meetings = 0;
  for (const std::vector<Tag>& kind : kKinds) {
    for (double edge : kCanonical) {
     for (int edge_ulps = -3; edge_ulps <= 3; ++edge_ulps) {
      double canonical = edge;
      for (int i = 0; i < std::abs(edge_ulps); ++i) canonical = std::nextafter(canonical, edge_ulps < 0 ? -inf : inf);
      for (Tag v : kind) {
        const SassNumber probed(convert_unit_value(Unit(kind[0]), Unit(v), canonical), Unit(v));
        std::vector<SassNumber> equal;
        for (Tag u : kind) {
          const double converted = convert_unit_value(Unit(v), Unit(u), probed.value());
          for (double nudge : kNudges) {
            for (int ulps = -2; ulps <= 2; ++ulps) {
              double a = converted + nudge;
              for (int i = 0; i < std::abs(ulps); ++i) a = std::nextafter(a, ulps < 0 ? -inf : inf);
              const SassNumber filed(a, Unit(u));
              if (!filed.equals(probed)) continue;
              ++equal_pairs;
              EXPECT_TRUE(probes_where_filed(SassValue::number(filed), SassValue::number(probed)));
              equal.push_back(filed);
            }
          }
        }
        for (size_t i = 0; i < equal.size(); ++i) {
          for (size_t j = i + 1; j < equal.size(); ++j) {
            if (equal[i].equals(equal[j])) continue;
            ++meetings;
            EXPECT_TRUE(number_keys_may_meet(equal[i], equal[j]))
                << equal[i].value() << unit_tag_text(equal[i].unit.tag()) << " and " << equal[j].value()
                << unit_tag_text(equal[j].unit.tag()) << " both equal " << probed.value() << unit_tag_text(probed.unit.tag());
          }
        }
      }
     }
    }
  }
  EXPECT_GT(equal_pairs, 5000u);
  EXPECT_GT(meetings, 1000u);
}

// Two unequal keys of one map may both equal one key of another map, which then equals the
// first with an entry of its own left unpaired. Such a map is still found.
TEST(MapKeyHash, MapsEqualWithoutPairingTheirEntriesOneToOne) {
  auto map_of = [](std::vector<std::pair<SassValue, SassValue>> entries) {
    SassMap m;
    for (auto& [k, v] : entries) m.insert(k, SourceSpan(), v);
    return SassValue::map(std::move(m));
  };
  const SassValue a = SassValue::unquoted("a");
  const SassValue inch = SassValue::number(1, Unit(Unit::Tag::In));
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    SassValue filed;
    SassValue probed;
  } cases[] = {
      {map_of({{SassValue::number(96, Unit(Unit::Tag::Px)), a}, {SassValue::number(1.000000000003, Unit(Unit::Tag::In)), a}}),
       map_of({{inch, a}, {SassValue::quoted("s"), a}})},
      // The infinity equals the finite length, converted into pixels, with the infinity on the left.
      {map_of({{SassValue::number(1e308, Unit(Unit::Tag::In)), a}, {SassValue::number(inf, Unit(Unit::Tag::Px)), a}}),
       map_of({{SassValue::number(1e308, Unit(Unit::Tag::In)), a}, {SassValue::null(), a}})},
      // The same entries in another order, in a list.
      {SassValue::list({map_of({{inch, a}, {SassValue::number(2, Unit(Unit::Tag::In)), inch}})}, ListSeparator::Space),
       SassValue::list({map_of({{SassValue::number(192, Unit(Unit::Tag::Px)), inch}, {inch, a}})}, ListSeparator::Space)},
  };
  testing_shortcuts::ScopedShortcuts shortcuts(true);
  for (const auto& c : cases) {
    ASSERT_TRUE(c.filed.equals(c.probed)) << c.filed.debug_text();
    EXPECT_TRUE(probes_where_filed(c.filed, c.probed));
    // Among enough other keys for the index.
    SassMap m;
    for (int i = 0; i < 20; ++i) m.insert(map_of({{SassValue::number(i, Unit(Unit::Tag::Px)), a}, {inch, inch}}), SourceSpan(), a);
    m.insert(c.filed, SourceSpan(), inch);
    EXPECT_EQ(m.find(c.probed), std::optional<size_t>(20)) << c.probed.debug_text();
    EXPECT_EQ(m.find_in_order(c.probed), std::optional<size_t>(20)) << c.probed.debug_text();
  }
}

// 30,000 distinct keys of each kind: no bucket holds more than two (a collision of the 64-bit
// hashes aside), and each key probes with a few hashes, its own among them.
TEST(MapKeyHash, DistinctKeysOfEachKindSpreadOverBuckets) {
  const Unit px(Unit::Tag::Px);
  auto number = [](double v, Unit::Tag tag = Unit::Tag::None) { return SassValue::number(v, Unit(tag)); };
  auto nest = [](SassValue v, int levels) {
    for (; levels > 0; --levels) v = SassValue::list({v}, ListSeparator::Undecided, Brackets::Bracketed);
    return v;
  };
  auto map_of = [](std::vector<std::pair<SassValue, SassValue>> entries) {
    SassMap m;
    for (auto& [k, v] : entries) m.insert(k, SourceSpan(), v);
    return SassValue::map(std::move(m));
  };
  const struct {
    const char* kind;
    std::function<SassValue(double)> key;
  } kinds[] = {
      {"calc(1px + i%)",
       [&](double i) {
         return SassValue::calculation(SassCalculation(
             CalculationName::Calc, {CalculationArg::operation(CalculationArg::number(SassNumber(1, px)), BinaryOp::Plus,
                                                               CalculationArg::number(SassNumber(i, Unit(Unit::Tag::Percent))))}));
       }},
      {"calc(1px + #{i}%)",
       [&](double i) {
         return SassValue::calculation(SassCalculation(
             CalculationName::Calc, {CalculationArg::operation(CalculationArg::number(SassNumber(1, px)), BinaryOp::Plus,
                                                               CalculationArg::interpolation(std::to_string(static_cast<int>(i)) + "%"))}));
       }},
      {"min(i * 1deg, 1turn)",
       [&](double i) {
         return SassValue::calculation(SassCalculation(CalculationName::Min, {CalculationArg::number(SassNumber(i, Unit(Unit::Tag::Deg))),
                                                                              CalculationArg::number(SassNumber(1, Unit(Unit::Tag::Turn)))}));
       }},
      {"(1: i)", [&](double i) { return map_of({{number(1), number(i)}}); }},
      {"(1px: i, 2px: a, b: i)",
       [&](double i) {
         return map_of({{number(1, Unit::Tag::Px), number(i)}, {number(2, Unit::Tag::Px), SassValue::unquoted("a")}, {SassValue::unquoted("b"), number(i)}});
       }},
      {"((i: 1): 2)", [&](double i) { return map_of({{map_of({{number(i), number(1)}}), number(2)}}); }},
      {"[[[[[i]]]]]", [&](double i) { return nest(number(i), 5); }},
      {"[[[[[[[[i px]]]]]]]]", [&](double i) { return nest(number(i, Unit::Tag::Px), 8); }},
      {"(1px 4px 7px 10px (3i + 1)px)",
       [&](double i) {
         return SassValue::list({number(1, Unit::Tag::Px), number(4, Unit::Tag::Px), number(7, Unit::Tag::Px),
                                 number(10, Unit::Tag::Px), number(3 * i + 1, Unit::Tag::Px)},
                                ListSeparator::Space);
       }},
      {"(0.1i)mm and friends in a comma list",
       [&](double i) {
         return SassValue::list({number(0.1 * i, Unit::Tag::Mm), number(i / 7, Unit::Tag::Cm), number(i * 1.5, Unit::Tag::Deg),
                                 number(i, Unit::Tag::Ms), number(-i, Unit::Tag::Q), number(i / 3, Unit::Tag::Rad)},
                                ListSeparator::Comma);
       }},
      {"(i + 2) * 1e301in", [&](double i) { return number((i + 2) * 1e301, Unit::Tag::In); }},
      {"(i + 2) * 1e301 in px, cm or Q",
       [&](double i) {
         static constexpr Unit::Tag kTags[] = {Unit::Tag::Px, Unit::Tag::Cm, Unit::Tag::Q};
         return number((i + 2) * 1e301, kTags[static_cast<size_t>(i) % 3]);
       }},
      {"-(i + 2) * 1e300s", [&](double i) { return number(-(i + 2) * 1e300, Unit::Tag::S); }},
      // Buckets are 2^-24 inches wide: keys closer than that share one.
      {"i * 1e-7in", [&](double i) { return number(i * 1e-7, Unit::Tag::In); }},
      {"mixed: (i, calc, (k: i))",
       [&](double i) {
         return SassValue::list({number(i, Unit::Tag::Px),
                                 SassValue::calculation(SassCalculation(CalculationName::Max, {CalculationArg::number(SassNumber(i, px))})),
                                 map_of({{SassValue::unquoted("k"), number(i)}})},
                                ListSeparator::Comma, Brackets::Bracketed);
       }},
  };
  for (const auto& k : kinds) {
    std::unordered_map<uint64_t, size_t> bucket_sizes;
    size_t largest = 0;
    size_t largest_probe = 0;
    for (int i = 1; i <= 30000; ++i) {
      const SassValue key = k.key(i);
      const MapKeyHashes filed = map_key_filing_hash(key);
      ASSERT_EQ(filed.count, 1u) << k.kind;
      largest = std::max(largest, ++bucket_sizes[filed.hashes[0]]);
      const MapKeyHashes probes = map_key_probe_hashes(key);
      ASSERT_FALSE(probes.scan) << k.kind << " " << key.debug_text();
      largest_probe = std::max(largest_probe, probes.count);
      ASSERT_TRUE(probes_where_filed(key, key)) << k.kind;
    }
    EXPECT_LE(largest, 2u) << k.kind;
    EXPECT_LE(largest_probe, 4u) << k.kind;
  }
}

// Values nested far past the depth the hash looks into hash in little stack, and maps find them.
TEST(MapKeyHash, DeepKeysHashWithoutRecursingAllTheWay) {
  auto deep = [](int bottom, int levels) {
    SassValue v = SassValue::number(bottom, Unit(Unit::Tag::Px));
    for (int i = 0; i < levels; ++i) {
      v = i % 2 ? SassValue::list({v}, ListSeparator::Comma) : [&] {
        SassMap m;
        m.insert(SassValue::number(i), SourceSpan(), v);
        return SassValue::map(std::move(m));
      }();
    }
    return v;
  };
  testing_shortcuts::ScopedShortcuts shortcuts(true);
  SassMap m;
  for (int i = 0; i < 4; ++i) m.insert(SassValue::number(i), SourceSpan(), SassValue::number(i));
  for (int i = 0; i < 4; ++i) m.insert(deep(i, 20000), SourceSpan(), SassValue::number(i));
  EXPECT_EQ(m.find(deep(3, 20000)), std::optional<size_t>(7));
  EXPECT_EQ(m.find(deep(4, 20000)), std::nullopt);
  EXPECT_EQ(m.find(deep(3, 19999)), std::nullopt);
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
