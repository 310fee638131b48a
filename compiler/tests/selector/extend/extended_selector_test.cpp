#include <gtest/gtest.h>

#include <unordered_set>

#include "selector/extend/extended_selector.h"
#include "selector/list.h"
#include "support/selector_builders.h"

namespace tovin::extended_selector_test {
namespace {

using namespace selector_test;

TEST(ExtendedSelector, IntoSelectorListCopiesWhileOthersHold) {
  ExtendedSelector rule = ExtendedSelector::make(sl({one(cls("a"))}));
  ExtendedSelector tree_copy = rule;
  uint32_t id = rule.selector_list().components[0].unique_id();

  SelectorList taken = std::move(rule).into_selector_list();
  EXPECT_EQ(taken, sl({one(cls("a"))}));
  EXPECT_EQ(taken.components[0].unique_id(), id);
  taken.components.push_back(one(cls("b")));
  EXPECT_EQ(tree_copy.selector_list().components.size(), 1u);

  // The last holder gets the list itself: the same complex selectors, not new copies.
  const ComplexSelectorComponent* first = &tree_copy.selector_list().components[0].components[0];
  const void* compound = first->compound().identity();
  SelectorList last = std::move(tree_copy).into_selector_list();
  EXPECT_EQ(last.components[0].components[0].compound().identity(), compound);
}

TEST(ExtendedSelector, ReplacementShowsInEveryHolder) {
  ExtendedSelector rule = ExtendedSelector::make(sl({one(cls("a"))}));
  ExtendedSelector tree_copy = rule;
  rule.replace_selector_list(sl({one(cls("a")), one(cls("b"))}));
  EXPECT_EQ(tree_copy.selector_list(), sl({one(cls("a")), one(cls("b"))}));
}

TEST(ExtendedSelector, IdentityNotContent) {
  ExtendedSelector first = ExtendedSelector::make(sl({one(cls("a"))}));
  ExtendedSelector second = ExtendedSelector::make(sl({one(cls("a"))}));
  EXPECT_EQ(first.selector_list(), second.selector_list());
  EXPECT_FALSE(first == second);
  EXPECT_TRUE(first == ExtendedSelector(first));

  std::unordered_set<ExtendedSelector, ExtendedSelectorHash> set(4, ExtendedSelectorHash{5});
  set.insert(first);
  set.insert(second);
  set.insert(first);
  EXPECT_EQ(set.size(), 2u);

  // Each handle's list is rewritten on its own.
  second.replace_selector_list(sl({one(cls("b"))}));
  EXPECT_EQ(first.selector_list(), sl({one(cls("a"))}));
}

}  // namespace
}  // namespace tovin::extended_selector_test
