#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "evaluate/selector_memo.h"
#include "selector/plain_selector.h"
#include "selector/selector_parser.h"

namespace tovin::selector_memo_test {
namespace {

std::optional<SelectorList> find(const SelectorMemo& memo, std::string_view text, bool allows_parent,
                                 bool allows_placeholder, SourceSpan span) {
  SelectorList list;
  if (!memo.find(text, allows_parent, allows_placeholder, span, list)) return std::nullopt;
  return list;
}

std::string breaks(const SelectorList& list) {
  std::string out;
  for (const ComplexSelector& c : list.components) out += c.line_break ? '1' : '0';
  return out;
}

// A remembered list is what parsing the text at the new span builds: the same selectors and
// line breaks, the new span, and a new id for each complex selector.
TEST(SelectorMemo, HandsOutWhatParsingBuilds) {
  const char* const texts[] = {".foo", ".a, .b", ".a,\n.b, #c", "& .x", "&-s > %p", "a > b + c ~ d *", "&"};
  SelectorMemo memo;
  for (const char* text : texts) {
    for (bool allows : {true, false}) {
      std::optional<SelectorList> first = parse_plain_selector_list(text, allows, allows, {1, 9});
      if (!first) continue;
      EXPECT_FALSE(find(memo, text, allows, allows, {1, 9})) << text;
      memo.remember(text, allows, allows, *first);
      std::optional<SelectorList> known = find(memo, text, allows, allows, {20, 28});
      ASSERT_TRUE(known) << text;
      Result<SelectorList> parsed = parse_selector_in_full(text, allows, allows, {20, 28});
      ASSERT_TRUE(parsed.ok()) << text;
      EXPECT_EQ(*known, parsed.value()) << text;
      EXPECT_EQ(breaks(*known), breaks(parsed.value())) << text;
      EXPECT_EQ(known->span, SourceSpan(20, 28)) << text;
      bool contains_parent = !parsed.value().contains_parent_selector();
      SelectorList again;
      ASSERT_TRUE(memo.find(text, allows, allows, {20, 28}, again, &contains_parent)) << text;
      EXPECT_EQ(contains_parent, parsed.value().contains_parent_selector()) << text;
      for (size_t i = 0; i < known->components.size(); ++i) {
        EXPECT_NE(known->components[i].unique_id(), first->components[i].unique_id()) << text;
      }
      // The other flags read the text anew.
      EXPECT_FALSE(find(memo, text, !allows, allows, {20, 28})) << text;
    }
  }
  // A text past the bound is not kept.
  const std::string long_text = ".a" + std::string(SelectorMemo::kMaxText, 'x');
  memo.remember(long_text, true, true, *parse_plain_selector_list(long_text, true, true, {1, 9}));
  EXPECT_FALSE(find(memo, long_text, true, true, {1, 9}));
}

// Each slot keeps one text: every text is found after it was remembered last, and any text
// found is the one asked for.
TEST(SelectorMemo, ALaterTextReplacesTheOneInItsSlot) {
  SelectorMemo memo;
  std::vector<std::string> texts;
  for (size_t i = 0; i < 4 * SelectorMemo::kSlots; ++i) texts.push_back(".c" + std::to_string(i));
  for (const std::string& text : texts) {
    memo.remember(text, true, true, *parse_plain_selector_list(text, true, true, {1, 9}));
    ASSERT_TRUE(find(memo, text, true, true, {1, 9})) << text;
  }
  size_t found = 0;
  for (const std::string& text : texts) {
    std::optional<SelectorList> known = find(memo, text, true, true, {1, 9});
    if (!known) continue;
    ++found;
    EXPECT_EQ(*known, *parse_plain_selector_list(text, true, true, {1, 9})) << text;
  }
  EXPECT_LE(found, SelectorMemo::kSlots);
  EXPECT_GT(found, 0u);
}

// A text differing from the remembered one in any single byte, at any length up to the bound,
// is not taken for it.
TEST(SelectorMemo, ATextDifferingInOneByteIsAnother) {
  for (size_t length = 2; length <= SelectorMemo::kMaxText; ++length) {
    const std::string text = "." + std::string(length - 1, 'b');
    SelectorMemo memo;
    memo.remember(text, true, true, *parse_plain_selector_list(text, true, true, {1, 9}));
    ASSERT_TRUE(find(memo, text, true, true, {1, 9})) << text;
    for (size_t at = 1; at < text.size(); ++at) {
      std::string other = text;
      other[at] = 'c';
      EXPECT_FALSE(find(memo, other, true, true, {1, 9})) << other;
    }
    EXPECT_FALSE(find(memo, text + "b", true, true, {1, 9})) << text;
  }
}

// Texts that differ only in their last byte, as generated names do, mostly keep slots of their
// own rather than all falling into one.
TEST(SelectorMemo, TextsDifferingInTheLastByteSpreadOverSlots) {
  SelectorMemo memo;
  std::vector<std::string> texts;
  for (char last = '0'; last <= '9'; ++last) texts.push_back(std::string(".component-1-gap-") + last);
  for (const std::string& text : texts) memo.remember(text, true, true, *parse_plain_selector_list(text, true, true, {1, 9}));
  size_t found = 0;
  for (const std::string& text : texts) found += find(memo, text, true, true, {1, 9}) ? 1 : 0;
  EXPECT_GE(found, 8u);
}

// A text not found is worth remembering when it is read again before another text of its slot;
// the flags make another text.
TEST(SelectorMemo, ATextIsWorthRememberingAtItsSecondReading) {
  SelectorMemo memo;
  EXPECT_FALSE(memo.read_again(".a", true, true));
  EXPECT_TRUE(memo.read_again(".a", true, true));
  EXPECT_TRUE(memo.read_again(".a", true, true));
  EXPECT_FALSE(memo.read_again(".a", false, false));
  std::vector<std::string> texts;
  for (size_t i = 0; i < 4 * SelectorMemo::kSlots; ++i) texts.push_back(".c" + std::to_string(i));
  size_t again = 0;
  for (const std::string& text : texts) again += memo.read_again(text, true, true) ? 1 : 0;
  EXPECT_EQ(again, 0u);
  // Of the texts read in a row twice, each is worth remembering the second time.
  for (const std::string& text : texts) {
    EXPECT_FALSE(memo.read_again(text + "x", true, true)) << text;
    EXPECT_TRUE(memo.read_again(text + "x", true, true)) << text;
  }
  const std::string long_text = ".a" + std::string(SelectorMemo::kMaxText, 'x');
  EXPECT_FALSE(memo.read_again(long_text, true, true));
  EXPECT_FALSE(memo.read_again(long_text, true, true));
}

}  // namespace
}  // namespace tovin::selector_memo_test
