/*
 * Checks that the memo answers a lookup with the list a fresh parse of the same text would give,
 * and otherwise misses. Lists come from the full parser, go in through remember, and come back
 * through a small helper that turns a miss into an empty optional. Each lookup that should miss is
 * tested on its result alone, since remember reports nothing when it declines to keep a list.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "evaluate/rule_selector_memo.h"
#include "selector/selector_parser.h"

namespace tovin::rule_selector_memo_test {
namespace {

// Passes one value for both permission flags, so these tests never look up a mixed pair. On a miss
// contains_parent is left untouched.
std::optional<SelectorList> find(const RuleSelectorMemo& memo, std::string_view text, bool allows, SourceSpan span,
                                 bool* contains_parent = nullptr) {
  SelectorList list;
  bool parent = false;
  if (!memo.find(text, allows, allows, span, list, parent)) return std::nullopt;
  if (contains_parent) *contains_parent = parent;
  return list;
}

// A list remembered for a rule is what parsing its text at the rule's span builds, with new
// ids; another span, text or set of flags reads the text anew.
TEST(RuleSelectorMemo, HandsOutWhatParsingBuildsAtTheSameRule) {
  const SourceSpan span{30, 37};
  for (const char* text : {"&:hover", "a::before, &.b:first-child", "[x=y] > &", "\\61 b"}) {
    RuleSelectorMemo memo;
    Result<SelectorList> first = parse_selector_in_full(text, true, true, span);
    ASSERT_TRUE(first.ok()) << text;
    // Missing here shows that the later hit comes from remember and not from an earlier lookup or
    // parse.
    EXPECT_FALSE(find(memo, text, true, span)) << text;
    memo.remember(text, true, true, span, first.value());
    // Starts as the opposite of the right answer, so a result that was never written fails the
    // comparison below.
    bool contains_parent = !first.value().contains_parent_selector();
    std::optional<SelectorList> known = find(memo, text, true, span, &contains_parent);
    ASSERT_TRUE(known) << text;
    Result<SelectorList> parsed = parse_selector_in_full(text, true, true, span);
    ASSERT_TRUE(parsed.ok()) << text;
    EXPECT_EQ(*known, parsed.value()) << text;
    EXPECT_EQ(known->span, span) << text;
    EXPECT_EQ(contains_parent, parsed.value().contains_parent_selector()) << text;
    ASSERT_EQ(known->components.size(), first.value().components.size()) << text;
    for (size_t i = 0; i < known->components.size(); ++i) {
      EXPECT_NE(known->components[i].unique_id(), first.value().components[i].unique_id()) << text;
      EXPECT_EQ(known->components[i].line_break, first.value().components[i].line_break) << text;
    }
    // Only the end of the span differs, 38 against 37: sharing the start is not enough for a hit.
    EXPECT_FALSE(find(memo, text, true, {30, 38})) << text;
    EXPECT_FALSE(find(memo, text, false, span)) << text;
    EXPECT_FALSE(find(memo, "&:focus", true, span)) << text;
  }
}

// Lists with selector pseudos, and texts past the bound, are read each time.
TEST(RuleSelectorMemo, KeepsNoNestedListsNorLongTexts) {
  const SourceSpan span{1, 9};
  RuleSelectorMemo memo;
  for (const char* text : {"&:not(.a)", ":is(a, b):hover"}) {
    memo.remember(text, true, true, span, parse_selector_in_full(text, true, true, span).value());
    EXPECT_FALSE(find(memo, text, true, span)) << text;
  }
  // Seven characters plus kMaxText, so the text is past the bound whatever its value.
  const std::string long_text = "a:hover" + std::string(RuleSelectorMemo::kMaxText, 'x');
  memo.remember(long_text, true, true, span, parse_selector_in_full(long_text, true, true, span).value());
  EXPECT_FALSE(find(memo, long_text, true, span));
}

}  // namespace
}  // namespace tovin::rule_selector_memo_test
