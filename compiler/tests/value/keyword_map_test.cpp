#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scoped_shortcuts.h"
#include "value/keyword_map.h"

namespace tovin::keyword_map_test {
namespace {

Identifier name(size_t i) { return Identifier::from_string("keyword-map-" + std::to_string(i)); }
SassValue n(double v) { return SassValue::number(v, Unit()); }

// The names in the map's order, each with the number it holds.
std::vector<std::pair<std::string, double>> entries(const KeywordMap& map) {
  std::vector<std::pair<std::string, double>> out;
  for (const auto& [k, v] : map) out.emplace_back(std::string(k.as_str()), v.as_number().num.value);
  return out;
}

// The same walks below and above the size from which the map keeps a table of positions.
class KeywordMapSizes : public testing::TestWithParam<size_t> {};

TEST_P(KeywordMapSizes, FindsAssignsAndErasesInOrder) {
  const size_t count = GetParam();
  KeywordMap map;
  for (size_t i = 0; i < count; ++i) EXPECT_TRUE(map.insert_or_assign(name(i), n(double(i))).second);
  ASSERT_EQ(map.size(), count);
  // A name already there keeps its place: assigning takes the value, emplacing does not.
  EXPECT_FALSE(map.insert_or_assign(name(0), n(100)).second);
  EXPECT_FALSE(map.emplace(name(1), n(200)).second);
  EXPECT_EQ(map.begin()->first, name(0));
  EXPECT_EQ(map.find(name(0))->second.as_number().num.value, 100);
  EXPECT_EQ(map.find(name(1)).value().as_number().num.value, 1);
  EXPECT_EQ(map.find(Identifier::from_text("keyword-map-absent")), map.end());
  EXPECT_FALSE(map.contains(Identifier::from_text("keyword-map-absent")));

  // Erasing every other name keeps the others in order, each still found at its new place.
  for (size_t i = 0; i < count; i += 2) {
    auto it = map.find(name(i));
    ASSERT_NE(it, map.end());
    map.erase(it);
  }
  ASSERT_EQ(map.size(), count / 2);
  for (size_t k = 0; k < map.size(); ++k) {
    const size_t i = 2 * k + 1;
    EXPECT_EQ(map.nth(k)->first, name(i));
    EXPECT_EQ(map.find(name(i)), map.nth(k));
    EXPECT_FALSE(map.contains(name(i - 1)));
  }
  // Names erased come back at the end.
  map.insert_or_assign(name(0), n(7));
  EXPECT_EQ(entries(map).back(), std::make_pair(std::string("keyword-map-0"), 7.0));
  EXPECT_EQ(map.find(name(0)), map.nth(map.size() - 1));
}

INSTANTIATE_TEST_SUITE_P(KeywordMap, KeywordMapSizes, testing::Values(2, 15, 16, 17, 40, 1000));

// A map changed while the shortcuts are off keeps no table that could go stale: once they are on
// again, every name is found at its place in the order.
TEST(KeywordMap, ChangesWhileTheSwitchIsOffLeaveNoStaleTable) {
  if (!kShortcutsSwitchable) GTEST_SKIP() << "the switch is fixed in this build";
  KeywordMap map;
  {
    testing_shortcuts::ScopedShortcuts on(true);
    for (size_t i = 0; i < 40; ++i) map.emplace(name(i), n(double(i)));
  }
  {
    testing_shortcuts::ScopedShortcuts off(false);
    map.erase(map.find(name(3)));
    for (size_t i = 40; i < 50; ++i) map.emplace(name(i), n(double(i)));
  }
  testing_shortcuts::ScopedShortcuts on(true);
  map.emplace(name(50), n(50));
  for (size_t k = 0; k < map.size(); ++k) EXPECT_EQ(map.find(map.nth(k)->first), map.nth(k)) << k;
  EXPECT_FALSE(map.contains(name(3)));
}

TEST(KeywordMap, ListedEntriesKeepTheFirstOfARepeatedName) {
  KeywordMap map{{name(1), n(1)}, {name(2), n(2)}, {name(1), n(3)}};
  EXPECT_EQ(entries(map), (std::vector<std::pair<std::string, double>>{{"keyword-map-1", 1}, {"keyword-map-2", 2}}));
  // A copy has its own entries and table.
  for (size_t i = 3; i < 40; ++i) map.emplace(name(i), n(double(i)));
  KeywordMap copy = map;
  copy.erase(copy.begin());
  EXPECT_EQ(map.size(), 39u);
  EXPECT_EQ(map.find(name(2)), map.nth(1));
  EXPECT_EQ(copy.find(name(2)), copy.begin());
  EXPECT_EQ(copy.find(name(39)), copy.nth(37));
}

}  // namespace
}  // namespace tovin::keyword_map_test
