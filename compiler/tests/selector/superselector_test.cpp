/*
 * Checks the superselector relation, which asks whether one selector matches at least everything
 * another does, for lists, single compounds and sequences of parents. Most cases are pairs of
 * strings parsed just before the test, while the very deep ones are built node by node. The last
 * test covers cost as well as answers: deep nesting must end in a cautious "no", and long chains
 * must finish in reasonable time.
 */
#include <gtest/gtest.h>

#include "selector/superselector.h"
#include "support/selector_test_support.h"

namespace tovin::superselector_test {
namespace {

using namespace selector_test;

struct Pair {
  const char* a;
  const char* b;
  bool expected;  // a is a superselector of b
};

TEST(Superselector, Lists) {
  // Every selector in b needs a match in a, so ".a" does not cover ".a, .b". Extra compounds may
  // sit where a has a descendant space, as in ".x .a .y .b", but not across ">". "~" covers "+"
  // but not the reverse. ":not(#a)" covers "#b" because an element has just one id, and
  // ":not(div)" covers "span" for the same reason with types. For ":not" the direction flips:
  // ":not(.a.b)" is the wider one.
  const Pair pairs[] = {
      {".a", ".a.b", true},
      {".a.b", ".a", false},
      {".a", ".a, .b", false},
      {".a, .b", ".b", true},
      {"a", "a", true},
      {".a .b", ".a > .b", true},
      {".a > .b", ".a .b", false},
      {".a .b", ".x .a .y .b", true},
      {".a .b", ".b", false},
      {".a ~ .b", ".a + .b", true},
      {".a ~ .b", ".a ~ .b", true},
      {".a ~ .b", ".a > .b", false},
      {".a + .b", ".a ~ .b", false},
      {".a > .b", ".a > .c > .b", false},
      {".a > .b .c", ".a > .b > .x .c", true},
      {".a", ".a::before", false},
      {".a::before", ".a::before", true},
      {".a::before", ".a", false},
      {":before", "::before", true},
      // Selector pseudos.
      {":is(.a, .b)", ".a", true},
      {":matches(.a, .b)", ".c", false},
      {".a", ":is(.a)", true},
      {".a", ":where(.a)", true},
      {".a", ":is(.a .c)", false},
      {".a", ":is(.a, .b)", false},
      {":is(.a)", ":is(.a.b)", true},
      {":is(.x .a)", ".x .y .a", true},
      {":not(#a)", "#b", true},
      {":not(#a)", "#a", false},
      {":not(div)", "span", true},
      {":not(.a)", ":not(.a.b)", false},
      {":not(.a.b)", ":not(.a)", true},
      {":not(.a, .b)", ":not(.a, .b, .c)", true},
      {":not(.a, .b)", ":not(.a)", false},
      {":nth-child(2n of .a)", ":nth-child(2n of .a.b)", true},
      {":nth-child(2n of .a)", ":nth-child(2n+1 of .a.b)", false},
      {":has(.a)", ":has(.a.b)", true},
      {":has(.a)", ".a", false},
      {"::slotted(.a)", "::slotted(.a.b)", true},
      {":current(.a)", ":current(.a)", true},
      {":current(.a)", ":current(.a.b)", false},
      {":-webkit-any(.a)", ":-webkit-any(.a.b)", true},
      {":-webkit-any(.a)", ":any(.a.b)", true},  // through the fallback: :any(.a.b) is within .a
      {":has(.a)", ":-moz-has(.a.b)", false},
      // Combinator at the end: neither super- nor subselector.
      {".a >", ".a >", false},
      {".a", ".a >", false},
      {".a >", ".a", false},
      // Empty lists.
      {".a", "", true},
  };
  for (const Pair& p : pairs) {
    // Empty text does not parse, so an empty string in the table is turned into an empty list
    // here.
    SelectorList a = *p.a ? parse_list(p.a) : SelectorList{};
    SelectorList b = *p.b ? parse_list(p.b) : SelectorList{};
    EXPECT_EQ(a.is_superselector(b), p.expected) << p.a << " over " << p.b;
  }
  // With nothing to cover the answer is yes, even for an empty list; an empty list itself covers
  // nothing else.
  EXPECT_TRUE(SelectorList{}.is_superselector(SelectorList{}));
  EXPECT_FALSE(SelectorList{}.is_superselector(parse_list(".a")));
}

TEST(Superselector, CompoundsAndParentSequences) {
  // Returns a copy, because the parsed selector is gone once the lambda ends.
  auto compound = [](const char* text) { return parse_complex(text).components[0].compound(); };
  EXPECT_TRUE(CompoundSelector::is_superselector(compound(".a"), compound(".a.b")));
  EXPECT_FALSE(CompoundSelector::is_superselector(compound(".a.b"), compound(".a")));
  // The parents take part through the :is fallback.
  ComplexSelector parents = parse_complex(".x >");
  // ":is(.x > .a)" asks for a parent that ".a" alone does not show. Passing ".x >" supplies it;
  // the next check leaves it out and must fail.
  EXPECT_TRUE(CompoundSelector::is_superselector(compound(":is(.x > .a)"), compound(".a"), parents.components));
  EXPECT_FALSE(CompoundSelector::is_superselector(compound(":is(.x > .a)"), compound(".a")));

  using Components = std::vector<ComplexSelectorComponent>;
  auto components = [](const char* text) { return *text ? Components(parse_complex(text).components) : Components{}; };
  struct Case {
    const char* p1;
    const char* p2;
    bool expected;
  };
  // Parent sequences follow their own rules. A matching trailing combinator is accepted, though
  // the list test above rejects ".a >" against itself, while a leading one fails even against an
  // equal sequence. An empty first sequence sets no condition and always covers the second.
  const Case cases[] = {
      {".a", ".a", true},
      {".a", ".x .a", true},
      {".a", ".a.b", true},
      {".a.b", ".a", false},
      {".a >", ".a >", true},
      {".a", "", false},
      {"", ".a", true},
      {"", "", true},
      {"> .a", "> .a", false},
      {".a .b", ".b", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_parent_superselector(components(c.p1), components(c.p2)), c.expected) << c.p1 << " | " << c.p2;
  }
}

// Tests on selectors nested far deeper than a parse allows stay within a bounded depth and
// answer conservatively.
TEST(Superselector, DeepNestingIsBounded) {
  SelectorList a = parse_list(".a");
  SelectorList b = parse_list(".a");
  // Each round moves the current list into a new ":is" and assigns the result back, so both sides
  // gain one level per round and stay equal in content.
  for (uint32_t i = 0; i < kMaxSelectorNesting; ++i) {
    Pseudo pa(InternedString::intern_view("is"), true, true, std::nullopt, std::move(a), {});
    Pseudo pb(InternedString::intern_view("is"), true, true, std::nullopt, std::move(b), {});
    a = SelectorList{{ComplexSelector({CompoundSelector({SimpleSelector(std::move(pa))})})}, {}};
    b = SelectorList{{ComplexSelector({CompoundSelector({SimpleSelector(std::move(pb))})})}, {}};
  }
  // The two sides are equal, so a full comparison would say yes. Running into the depth limit has
  // to give false; the three-level case after it shows that ordinary nesting still gets the real
  // answer.
  EXPECT_FALSE(a.is_superselector(b));
  EXPECT_TRUE(parse_list(":is(:is(:is(.a)))").is_superselector(parse_list(":is(:is(:is(.a.b)))")));

  // A failing test of two nested chains meets each pair of levels once, not once per path.
  std::string chain_a = ".a", chain_b = ".b";
  // With 60 levels a side there are 61 by 61 pairs of levels, 3721 in all. Trying just two paths
  // per level without remembering results would mean 2^60 steps, and the test would never finish.
  for (int i = 0; i < 60; ++i) {
    chain_a = ":is(" + chain_a + ")";
    chain_b = ":is(" + chain_b + ")";
  }
  EXPECT_FALSE(parse_list(chain_a).is_superselector(parse_list(chain_b)));
}

}  // namespace
}  // namespace tovin::superselector_test
