#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "selector/complex_selectors.h"
#include "support/selector_builders.h"

namespace tovin::complex_selectors_test {
namespace {

using namespace selector_test;

std::vector<ComplexSelector> classes(size_t count) {
  std::vector<ComplexSelector> out;
  for (size_t i = 0; i < count; ++i) out.push_back(one(cls("c" + std::to_string(i))));
  return out;
}

// The same selectors, ids included, in the same order.
void expect_holds(const ComplexSelectors& list, const std::vector<ComplexSelector>& expected) {
  ASSERT_EQ(list.size(), expected.size());
  EXPECT_EQ(list.empty(), expected.empty());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(list[i], expected[i]) << i;
    EXPECT_EQ(list[i].unique_id(), expected[i].unique_id()) << i;
  }
}

// Lists that stay in place (none to two) and that move to the heap, built each way and then
// copied, moved and assigned over lists of every other size.
TEST(ComplexSelectors, KeepsItsSelectorsAcrossCopiesMovesAndGrowth) {
  for (size_t size : {0, 1, 2, 3, 9}) {
    SCOPED_TRACE(size);
    const std::vector<ComplexSelector> expected = classes(size);

    ComplexSelectors pushed;
    for (const ComplexSelector& c : expected) pushed.push_back(c);
    expect_holds(pushed, expected);
    ComplexSelectors reserved;
    reserved.reserve(size);
    for (const ComplexSelector& c : expected) reserved.emplace_back(c);
    expect_holds(reserved, expected);
    expect_holds(ComplexSelectors(expected), expected);
    expect_holds(ComplexSelectors(std::vector<ComplexSelector>(expected)), expected);

    const ComplexSelectors copy(pushed);
    expect_holds(copy, expected);
    expect_holds(pushed, expected);
    ComplexSelectors moved(std::move(pushed));
    expect_holds(moved, expected);
    EXPECT_TRUE(pushed.empty());  // NOLINT: a moved-from list is empty and usable
    pushed.push_back(one(cls("again")));
    EXPECT_EQ(pushed.size(), 1u);

    for (size_t other : {0, 1, 2, 4}) {
      ComplexSelectors target(classes(other));
      target = copy;
      expect_holds(target, expected);
      ComplexSelectors moved_over(classes(other));
      moved_over = ComplexSelectors(copy);
      expect_holds(moved_over, expected);
    }

    ComplexSelectors out(copy);
    const std::vector<ComplexSelector> vector = std::move(out).to_vector();
    EXPECT_TRUE(out.empty());  // NOLINT
    ASSERT_EQ(vector.size(), size);
    for (size_t i = 0; i < size; ++i) EXPECT_EQ(vector[i].unique_id(), expected[i].unique_id());

    // A selector of the list itself, added while the list grows out of its place.
    if (!expected.empty()) {
      ComplexSelectors grown;
      grown.push_back(expected[0]);
      grown.push_back(grown[0]);
      grown.push_back(grown.back());
      expect_holds(grown, {expected[0], expected[0], expected[0]});
    }

    // Popped down to nothing, keeping the selectors before the last.
    ComplexSelectors popped(copy);
    for (size_t left = size; left > 0; --left) {
      popped.pop_back();
      expect_holds(popped, std::vector<ComplexSelector>(expected.begin(), expected.begin() + left - 1));
    }

    ComplexSelectors cleared(copy);
    cleared.clear();
    EXPECT_TRUE(cleared.empty());
    cleared.push_back(expected.empty() ? one(cls("x")) : expected.back());
    EXPECT_EQ(cleared.size(), 1u);
  }
}

}  // namespace
}  // namespace tovin::complex_selectors_test
