#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "utils/prefix_shared_array.h"

namespace tovin::prefix_shared_array_test {
namespace {

// An item that counts the live copies of itself.
struct Counted {
  static inline size_t live = 0;
  explicit Counted(int v) : value(v) { ++live; }
  Counted(const Counted& other) : value(other.value) { ++live; }
  Counted(Counted&& other) noexcept : value(other.value) { ++live; }
  Counted& operator=(const Counted&) = default;
  ~Counted() { --live; }
  friend bool operator==(const Counted& a, const Counted& b) { return a.value == b.value; }
  int value;
};

using Array = PrefixSharedArray<Counted>;

std::vector<int> values_of(const Array& array) {
  std::vector<int> out;
  for (const Counted& item : array) out.push_back(item.value);
  return out;
}

std::vector<int> count_up(int n) {
  std::vector<int> out;
  for (int i = 0; i < n; ++i) out.push_back(i);
  return out;
}

// A chain of arrays, each its predecessor extended by one item, all kept alive as the levels of
// nested rules are: each level still reads its own items, and together they hold a few copies of
// each item, not one per level that holds it.
TEST(PrefixSharedArray, ChainOfExtensionsHoldsEachItemAFewTimes) {
  ASSERT_EQ(Counted::live, 0u);
  {
    for (int depth : {1, 7, 8, 9, 100, 1000}) {
      SCOPED_TRACE(depth);
      std::vector<Array> levels;
      std::vector<Counted> first{Counted(0)};
      levels.push_back(Array::moved_from(first));
      for (int i = 1; i < depth; ++i) {
        const Counted next(i);
        levels.push_back(levels.back().extended({&next, 1}));
      }
      for (int i = 0; i < depth; ++i) ASSERT_EQ(values_of(levels[i]), count_up(i + 1));
      // Short arrays are copies (8 + 7 + ... + 1 items), longer ones share blocks that double.
      EXPECT_LE(Counted::live, 36u + 4u * static_cast<size_t>(depth));
    }
  }
  EXPECT_EQ(Counted::live, 0u);
}

// Extending an array that another extension has passed copies it: both extensions read their own
// items, and the first one's are untouched. Extending by nothing is the array itself.
TEST(PrefixSharedArray, SecondExtensionOfAnArrayCopiesIt) {
  {
    std::vector<Counted> items;
    for (int i = 0; i < 10; ++i) items.emplace_back(i);
    const Array base = Array::moved_from(items);
    const Counted a(100), b(200);
    const Array first = base.extended({&a, 1});
    const Array longer = first.extended({&a, 1});
    const Array second = base.extended({&b, 1});
    const Array from_first = first.extended({&b, 1});

    std::vector<int> expected = count_up(10);
    EXPECT_EQ(values_of(base), expected);
    expected.push_back(100);
    EXPECT_EQ(values_of(first), expected);
    std::vector<int> twice = expected;
    twice.push_back(100);
    EXPECT_EQ(values_of(longer), twice);
    expected.back() = 200;
    EXPECT_EQ(values_of(second), expected);
    expected.back() = 100;
    expected.push_back(200);
    EXPECT_EQ(values_of(from_first), expected);

    // An array extended by its own items.
    const Array doubled = first.extended(first);
    ASSERT_EQ(doubled.size(), 22u);
    for (size_t i = 0; i < 11; ++i) EXPECT_EQ(doubled[i].value, doubled[i + 11].value);

    EXPECT_EQ(base.extended({}).identity(), base.identity());
    EXPECT_EQ(base.extended({}).size(), base.size());
    EXPECT_NE(first.identity(), longer.identity());
    EXPECT_NE(first.identity(), second.identity());
    EXPECT_TRUE(first == Array(std::vector<Counted>(first.begin(), first.end())));
    EXPECT_FALSE(first == second);
    EXPECT_TRUE(Array().extended({}).empty());
    EXPECT_EQ(Array().identity(), nullptr);
  }
  EXPECT_EQ(Counted::live, 0u);
}

// Items with storage of their own (strings past the short-string buffer) are freed once, in
// whatever order the arrays sharing a block go.
TEST(PrefixSharedArray, ItemsOfASharedBlockAreFreedOnce) {
  std::vector<std::string> texts;
  for (int i = 0; i < 9; ++i) texts.push_back(std::string(40, static_cast<char>('a' + i)));
  PrefixSharedArray<std::string> base = PrefixSharedArray<std::string>::moved_from(texts);
  const std::string more(40, 'z');
  PrefixSharedArray<std::string> first = base.extended({&more, 1});
  PrefixSharedArray<std::string> second = first.extended({&more, 1});
  base = {};
  first = {};
  ASSERT_EQ(second.size(), 11u);
  EXPECT_EQ(second[0], std::string(40, 'a'));
  EXPECT_EQ(second[10], more);
}

}  // namespace
}  // namespace tovin::prefix_shared_array_test
