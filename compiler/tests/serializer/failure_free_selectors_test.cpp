#include "serializer/failure_free_selectors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "selector/list.h"
#include "selector/selector_parser.h"

namespace tovin {
namespace {

// The selectors of rules nested `depth` deep, each written `child` inside the one before it.
std::vector<SelectorList> nested_selectors(const std::string& top, const std::string& child, int depth) {
  std::vector<SelectorList> levels;
  levels.push_back(parse_selector_from_string(top, true, true, {0, 1}).take_value());
  for (int i = 1; i < depth; ++i) {
    SelectorList own = parse_selector_from_string(child, true, true, {0, 1}).take_value();
    levels.push_back(std::move(own).resolve_parent_selectors(&levels.back(), true).take_value());
  }
  return levels;
}

// Rules nested n deep hold selectors of 1 + 2 + ... + n compounds; the answers for all of them
// read each compound a bounded number of times.
TEST(FailureFreeSelectors, NestedRulesAreReadInLinearWork) {
  const struct {
    const char* top;
    const char* child;
    bool top_surely;
    bool surely;
  } cases[] = {
      {"a", "b", true, true},
      {".x:hover", "b > .c", true, true},
      {"[data-x]", "#i c", true, true},
      {"%p", "b", true, true},
      {"a:not(.b)", "c", false, false},
      {"a", "b:is(.c)", true, false},
  };
  constexpr int kDepth = 2000;
  for (const auto& c : cases) {
    const std::vector<SelectorList> levels = nested_selectors(c.top, c.child, kDepth);
    FailureFreeSelectors memo;
    for (size_t i = 0; i < levels.size(); ++i) {
      EXPECT_EQ(memo.surely_write(levels[i]), i == 0 ? c.top_surely : c.surely) << c.top << " " << c.child << " " << i;
    }
    EXPECT_LT(memo.components_read(), 8u * 3 * kDepth) << c.top << " " << c.child;
  }
}

TEST(FailureFreeSelectors, EveryComplexSelectorOfAListCounts) {
  FailureFreeSelectors memo;
  EXPECT_TRUE(memo.surely_write(parse_selector_from_string("a, .b c, d + e", true, true, {0, 1}).take_value()));
  EXPECT_FALSE(memo.surely_write(parse_selector_from_string("a, .b :is(c)", true, true, {0, 1}).take_value()));
  EXPECT_FALSE(memo.surely_write(parse_selector_from_string("a, &", true, true, {0, 1}).take_value()));
}

}  // namespace
}  // namespace tovin
