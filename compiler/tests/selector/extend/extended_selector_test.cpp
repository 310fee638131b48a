/*
 * Checks the handle through which several holders share one rule's selector list. Copying a handle
 * shares the list, so a replacement made through one copy is seen by the others, and equality and
 * hashing go by that shared identity, not by content. Taking the list out hands it over from the
 * last holder and copies it otherwise. Further tests cover the recognition of lone names and the
 * count of rules that share a handle.
 */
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
  // Noted before the move below, to show that copying the list keeps the complex selector's id.
  uint32_t id = rule.selector_list().components[0].unique_id();

  SelectorList taken = std::move(rule).into_selector_list();
  EXPECT_EQ(taken, sl({one(cls("a"))}));
  EXPECT_EQ(taken.components[0].unique_id(), id);
  // Changes only the taken copy; if the list were still shared, tree_copy would grow to two
  // selectors as well.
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

  // Starts with at least 4 buckets and a hasher built from 5. The third insert repeats a handle
  // already held, so three inserts leave two entries although both lists read .a.
  std::unordered_set<ExtendedSelector, ExtendedSelectorHash> set(4, ExtendedSelectorHash{5});
  set.insert(first);
  set.insert(second);
  set.insert(first);
  EXPECT_EQ(set.size(), 2u);

  // Each handle's list is rewritten on its own.
  second.replace_selector_list(sl({one(cls("b"))}));
  EXPECT_EQ(first.selector_list(), sl({one(cls("a"))}));
}

TEST(ExtendedSelector, HoldsNamesAloneOnlyForListsOfLoneNames) {
  struct Case {
    const char* what;
    SelectorList list;
    bool names_alone;
  };
  // One member of another kind is enough to make the answer false, as the list with a type
  // selector after the class shows.
  const Case cases[] = {
      {"a class", sl({one(cls("a"))}), true},
      {"a class, an id and a placeholder", sl({one(cls("a")), one(id("b")), one(placeholder("c"))}), true},
      {"a compound", sl({one(cls("a"), cls("b"))}), false},
      {"a descendant", sl({cx({cp(cls("a")), cp(cls("b"))})}), false},
      {"a name after a type", sl({one(cls("a")), one(type("b"))}), false},
      {"a selector pseudo", sl({one(pseudo_of("not", sl({one(cls("a"))})))}), false},
      {"a parent selector", sl({one(parent())}), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExtendedSelector::make(SelectorList(c.list)).holds_names_alone(), c.names_alone) << c.what;
  }
}

TEST(ExtendedSelector, SharedOnlyByTheSameComponentsAndCounted) {
  const SelectorList list = sl({one(cls("a")), one(cls("b"))});
  ExtendedSelector rule = ExtendedSelector::make(SelectorList(list));
  // The same components, as a memo hands them out: shared, and each sharing rule counted.
  EXPECT_TRUE(rule.share_with(list));
  // The handle starts with one rule and share_with made it two, so the first drop leaves one and
  // returns false, and the second leaves none and returns true.
  EXPECT_FALSE(rule.drop_rule());
  EXPECT_TRUE(rule.drop_rule());
  // Equal but built anew, a different line break, or another length: not shared.
  EXPECT_FALSE(rule.share_with(sl({one(cls("a")), one(cls("b"))})));
  EXPECT_FALSE(rule.share_with(sl({list.components[0], ComplexSelector(list.components[1].components, true)})));
  EXPECT_FALSE(rule.share_with(sl({list.components[0]})));
  // A rewritten handle holds other components.
  rule.replace_selector_list(sl({one(cls("c"))}));
  EXPECT_FALSE(rule.share_with(list));
}

}  // namespace
}  // namespace tovin::extended_selector_test
