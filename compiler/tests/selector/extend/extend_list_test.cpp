/*
 * Checks how selectors are rewritten by extensions, from the one-shot static call down to the
 * steps a store goes through. The static call gets its selector, source and targets as text; the
 * other tests register extenders in an ExtensionStore first, then run extend_list, extend_complex
 * or trim against it. Results are compared as written text. Where a selector must come back as the
 * same one and not merely an equal one, its unique_id is taken before the call and compared
 * afterwards, and list spans tell an extended list from an untouched one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "selector/extend/extension_store.h"
#include "support/selector_builders.h"
#include "support/selector_test_support.h"

namespace tovin::extend_list_test {
namespace {

using namespace selector_test;

constexpr SourceSpan kCallSpan{3, 17};

// Parses all three texts and passes kCallSpan as the place of the call, so a test can tell whether
// a result or an error took that span.
Result<SelectorList> extend_or_replace(const char* selector, const char* source, const char* targets,
                                       ExtendMode mode) {
  return ExtensionStore::extend_or_replace(parse_list(selector), parse_list(source), parse_list(targets), mode,
                                           kCallSpan);
}

TEST(ExtendOrReplace, ModesAndShapes) {
  struct Case {
    const char* selector;
    const char* source;
    const char* targets;
    ExtendMode mode;
    const char* expected;
  };
  const ExtendMode all = ExtendMode::AllTargets;
  const ExtendMode replace = ExtendMode::Replace;
  // AllTargets keeps the selector and adds alternatives: `.a.c` by `.b` for `.a` drops `.a`, joins
  // `.b` to what is left and gives `.a.c, .c.b`. Replace leaves the original out, giving `.c.b`.
  // Every target must be found, whether written as one compound or as a list: `.a.d` and `.a, .d`
  // both leave `.a.c` alone, while `.a, .b` takes both classes out of `.a.b.c`. When both sides
  // have ancestors, as with `.x .a` by `.y .b`, both orders of the ancestors are expected.
  const Case cases[] = {
      {".a", ".b", ".a", all, ".a, .b"},
      {".a.c", ".b", ".a", all, ".a.c, .c.b"},
      {".a.c", ".b", ".a", replace, ".c.b"},
      {".a", ".b", ".a", replace, ".b"},
      {".x .a", ".y .b", ".a", all, ".x .a, .x .y .b, .y .x .b"},
      {".a.c", ".b", ".a.d", all, ".a.c"},
      {".a.c", ".b", ".a, .d", all, ".a.c"},
      {".a.b.c", ".x", ".a, .b", all, ".a.b.c, .c.x"},
      {".a.b.c", ".x", ".a.b", replace, ".c.x"},
      {":not(.a)", ".b", ".a", all, ":not(.a):not(.b)"},
      {":not(.a)", ".b", ".a", replace, ":not(.b)"},
      {":is(.a)", ".b", ".a", all, ":is(.a, .b)"},
      {":not(.a .c)", ".b", ".c", all, ":not(.a .c):not(.a .b)"},
      {":not(.a, .x .c)", ".b", ".c", all, ":not(.a, .x .c, .x .b)"},
      // Complex alternatives are left out of a :not of compounds.
      {":not(.a)", ".x .b", ".a", all, ":not(.a)"},
      {":is(.a)", ":is(.b)", ".a", all, ":is(.a, .b)"},
      {":not(.a)", ":is(.b, .c)", ".a", all, ":not(.a):not(.b):not(.c)"},
      {":not(.a)", ":not(.b)", ".a", all, ":not(.a)"},
      {":has(.a)", ":has(.b)", ".a", all, ":has(.a, :has(.b))"},
      {":-webkit-any(.a)", ".b", ".a", all, ":-webkit-any(.a, .b)"},
      {":nth-child(2n of .a)", ":nth-child(2n of .b)", ".a", all, ":nth-child(2n of .a, .b)"},
      {":nth-child(2n of .a)", ":nth-child(3n of .b)", ".a", all, ":nth-child(2n of .a)"},
      {"a", "b", "a", all, "a, b"},
      {"a.c", "b", "a", all, "a.c, b.c"},
      {"a.c", "#x b", "a", all, "a.c, #x b.c"},
      {"#x", "#y", "#x", all, "#x, #y"},
      {".a", ".b, .c", ".a", all, ".a, .b, .c"},
      {".a, .c", ".b", ".a", all, ".a, .b, .c"},
      {".a > .c", ".x + .b", ".c", all, ".a > .c, .a > .x + .b"},
      {"%p", ".b", "%p", all, ".b"},
  };
  for (const Case& c : cases) {
    Result<SelectorList> r = extend_or_replace(c.selector, c.source, c.targets, c.mode);
    ASSERT_TRUE(r.ok()) << c.selector << ": " << r.error().text();
    EXPECT_EQ(text_of(r.value()), c.expected) << c.selector << " by " << c.source << " for " << c.targets;
  }
}

// The span tells the two outcomes apart: `.a` is extended and takes the call's span, while `.c`
// doesn't contain the target and comes back with its own span and the same id.
TEST(ExtendOrReplace, ExtendedListTakesTheCallSpanUnchangedKeepsItsOwn) {
  Result<SelectorList> extended = extend_or_replace(".a", ".b", ".a", ExtendMode::AllTargets);
  ASSERT_TRUE(extended.ok());
  EXPECT_EQ(extended.value().span, kCallSpan);
  SelectorList input = parse_list(".c");
  uint32_t id = input.components[0].unique_id();
  Result<SelectorList> same = ExtensionStore::extend_or_replace(input, parse_list(".b"), parse_list(".a"),
                                                                ExtendMode::AllTargets, kCallSpan);
  ASSERT_TRUE(same.ok());
  EXPECT_EQ(same.value().span, input.span);
  EXPECT_EQ(same.value().components[0].unique_id(), id);
}

// Each complex selector in the targets must be a single compound, and the message names just the
// offending one: for `.a, .x > .b` that is `.x > .b`. An unresolved `&` in the selector comes back
// as an error result too.
TEST(ExtendOrReplace, Failures) {
  struct Case {
    const char* selector;
    const char* targets;
    const char* message;
  };
  const Case cases[] = {
      {".a", ".a .b", "Can't extend complex selector .a .b."},
      {".a", ".a, .x > .b", "Can't extend complex selector .x > .b."},
      {".a", ">", "Can't extend complex selector >."},
      {"&.a", ".a",
       "internal error: entered unreachable code: parent selectors should be resolved at this point"},
  };
  for (const Case& c : cases) {
    Result<SelectorList> r = extend_or_replace(c.selector, ".z", c.targets, ExtendMode::Replace);
    ASSERT_FALSE(r.ok()) << c.selector;
    EXPECT_EQ(r.error().message(), c.message);
  }
  // The other mode rejects such a target as well, and the error points at the call.
  Result<SelectorList> r = extend_or_replace(".a", ".z", ".a .b", ExtendMode::AllTargets);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(*r.error().span(), kCallSpan);
}

// Gives `.c0` up to `.c(count-1)`, all different single classes, so none of them makes another
// redundant when trimmed.
std::vector<ComplexSelector> classes(int count) {
  std::vector<ComplexSelector> out;
  for (int i = 0; i < count; ++i) out.push_back(one(cls("c" + std::to_string(i))));
  return out;
}

std::vector<std::string> texts_of(std::span<const ComplexSelector> selectors) {
  std::vector<std::string> out;
  for (const ComplexSelector& c : selectors) {
    // EXPECT is needed here because the ASSERT macros return without a value, which doesn't
    // compile in a function that returns one.
    std::string text;
    EXPECT_TRUE(c.write(text).ok());
    out.push_back(text);
  }
  return out;
}

// At size 100 the list is `.c0` to `.c97` plus `.dup` at index 3 and again at the end. One
// duplicate goes, leaving 99; `.dup` is still at index 3 and `.c97` is now last, so the later copy
// was dropped. At 101 the list is past the limit and comes back whole, duplicates included.
TEST(Trim, EqualNonOriginalsUpToTheSizeLimit) {
  ExtensionStore store{SourceSpan{}};
  // With no originals, both copies of `.dup` are open to removal.
  auto none = [](const ComplexSelector&) { return false; };
  for (int size : {100, 101}) {
    std::vector<ComplexSelector> selectors = classes(size - 2);
    selectors.insert(selectors.begin() + 3, one(cls("dup")));
    selectors.push_back(one(cls("dup")));
    std::vector<ComplexSelector> trimmed = store.trim(selectors, none);
    if (size == 100) {
      ASSERT_EQ(trimmed.size(), 99u);
      EXPECT_EQ(texts_of(trimmed)[3], ".dup");
      EXPECT_EQ(texts_of(trimmed).back(), ".c97");
    } else {
      EXPECT_EQ(trimmed.size(), 101u);
    }
  }
}

TEST(Trim, OriginalsAndSpecificity) {
  ExtensionStore store{SourceSpan{}};
  // `.b` first appears in an extender of specificity 2000.
  ASSERT_TRUE(store.add_extension(parse_list(".b.x"), ClassSelector{nm("t")}, false, nullptr, {}).ok());

  struct Case {
    const char* selectors;
    std::vector<std::string> originals;  // the selectors with these texts count as originals
    std::vector<std::string> expected;
  };
  // In the specificity rows, `.b` carries 2000 from its extender. `.x` covers `.b.x` but has only
  // 1000, so `.b.x` stays. `.b.x` covers `.b.x.y` and has 2000 itself, which is enough, so
  // `.b.x.y` goes.
  const Case cases[] = {
      // Equal originals: one survives, at the first one's place.
      {".a, .a, .d", {".a"}, {".a", ".d"}},
      {".a, .e, .a", {".a", ".e"}, {".a", ".e"}},
      {".e, .a, .f, .a", {".a", ".e", ".f"}, {".e", ".a", ".f"}},
      // An original is kept even when covered.
      {".a, .a.e", {".a.e"}, {".a", ".a.e"}},
      // A covered non-original goes, unless its source is more specific than the cover.
      {".a, .a.e", {}, {".a"}},
      {".a.e, .a", {}, {".a"}},
      {".x, .b.x", {}, {".x", ".b.x"}},
      {".b.x.y, .b.x", {}, {".b.x"}},
      {".a .c, .c", {}, {".c"}},
  };
  for (const Case& c : cases) {
    SelectorList list = parse_list(c.selectors);
    // Matches by text, not by id, so equal selectors such as the two `.a` in the first row all
    // count as originals.
    auto is_original = [&](const ComplexSelector& complex) {
      std::string text;
      EXPECT_TRUE(complex.write(text).ok());
      return std::find(c.originals.begin(), c.originals.end(), text) != c.originals.end();
    };
    EXPECT_EQ(texts_of(store.trim(list.components.to_vector(), is_original)), c.expected) << c.selectors;
  }
  // `.x` and `.b` both come from the extender of 2000 and `.z` from none. The result stays 2000
  // instead of adding up, and an empty list gives 0.
  std::vector<SimpleSelector> simples = {cls("x"), cls("b"), cls("z")};
  EXPECT_EQ(store.source_specificity_for(simples), 2000);
  EXPECT_EQ(store.source_specificity_for({}), 0);
}

TEST(ExtendList, NothingToExtendGivesTheListItself) {
  ExtensionStore store{SourceSpan{1, 2}};
  ASSERT_TRUE(store.add_extension(parse_list(".b"), ClassSelector{nm("a")}, false, nullptr, {}).ok());
  SelectorList list = parse_list(".c, .d");
  uint32_t id = list.components[1].unique_id();
  SelectorList same = store.extend_list(list);
  EXPECT_EQ(same.components[1].unique_id(), id);
  EXPECT_EQ(same.span, list.span);
  // An empty optional, not a list holding the input, is how extend_complex reports that nothing
  // matched.
  EXPECT_FALSE(store.extend_complex(list.components[0]));
  // A list of one simple selector, here also registered as an original, must come back as itself
  // too.
  SelectorList lone = parse_list(".c");
  store.originals().insert(lone.components[0].unique_id());
  const uint32_t lone_id = lone.components[0].unique_id();
  const SelectorList lone_same = store.extend_list(lone);
  EXPECT_EQ(lone_same.components[0].unique_id(), lone_id);
  EXPECT_EQ(lone_same.span, lone.span);

  // Unextended neighbours keep their ids; the extended list takes the store's span.
  SelectorList mixed = parse_list(".c, .a");
  uint32_t c_id = mixed.components[0].unique_id();
  SelectorList extended = store.extend_list(mixed);
  EXPECT_EQ(text_of(extended), ".c, .a, .b");
  EXPECT_EQ(extended.components[0].unique_id(), c_id);
  EXPECT_EQ(extended.span, (SourceSpan{1, 2}));
}

// An alternative takes over the line break of the extender it came from: `.b` stood on its own
// line, so `.p .b` does too, while `.p .x` stays on the rule's line.
TEST(ExtendList, LineBreaksFollowTheExtenders) {
  ExtensionStore store{SourceSpan{}};
  SelectorList extender = parse_list(".x,\n.b");
  // Confirms that parsing recorded the break; without it the text check below would fail for a
  // reason unrelated to extending.
  ASSERT_TRUE(extender.components[1].line_break);
  ASSERT_TRUE(store.add_extension(extender, ClassSelector{nm("a")}, false, nullptr, {}).ok());
  EXPECT_EQ(text_of(store.extend_list(parse_list(".p .a"))), ".p .a, .p .x,\n.p .b");
}


// A rule of one simple selector with one extender is rewritten without the general steps; the
// result must be what extend_complex and trim give, down to line breaks and which alternative
// counts as written by the author.
TEST(ExtendList, LoneSimpleRuleAgreesWithTheGeneralSteps) {
  struct Case {
    const char* rule;
    const char* extenders;
    bool original;
    bool line_break;
  };
  // The extenders include ones that contain the target again, alone or inside a pseudo, ones that
  // cover the rule or are covered by it, and ones with a leading or trailing combinator. These are
  // the cases where trimming or unifying could make the two routes differ.
  const Case cases[] = {
      {".a", ".b", true, false},
      {".a", ".b", true, true},
      {".a", ".b", false, false},
      {".a", ".x,\n.b", true, false},
      {".a", ".a.b", true, false},
      {".a", ".x .a", true, false},
      {".a", ".x > .y", true, false},
      {".a", ":is(.a, .c)", true, false},
      {".a", ":not(.a)", true, false},
      {"a", "b", true, false},
      {"a", "*", true, false},
      {"%p", ".b", true, false},
      {"#i", ".b.c", true, false},
      {":hover", ".b:hover", true, false},
      {".a", ".a::before", true, false},
      {".a", ".b::before", true, false},
      {".a", ":where(.a)", true, false},
      {".a", ".b:is(.a)", true, false},
      {".a", ".x:nth-child(2n of .a)", true, false},
      {".a", ".x >", true, false},
      {".a", "> .a", true, false},
      {"*", "a", true, false},
      {"a", "a.b", true, false},
      {":is(.a)", ".b", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.rule) + " by " + c.extenders);
    const ComplexSelector written = parse_complex(c.rule);
    // Rebuilt from the parsed components so the line break can be set by the case. Both stores
    // below get this one object, so its id means the same selector in each.
    const ComplexSelector rule(written.components, c.line_break);
    // Takes the first simple selector of the first compound, which is the whole rule only as long
    // as each case's rule is a single simple selector.
    const SimpleSelector target = written.components[0].compound().components()[0];
    // One store per route, set up alike, so that what one route records among its originals can't
    // affect the other.
    ExtensionStore by_path{SourceSpan{4, 9}};
    ExtensionStore by_steps{SourceSpan{4, 9}};
    for (ExtensionStore* store : {&by_path, &by_steps}) {
      ASSERT_TRUE(store->add_extension(parse_list(c.extenders), target, false, nullptr, {}).ok());
      if (c.original) store->originals().insert(rule.unique_id());
    }

    const SelectorList extended = by_path.extend_list(SelectorList{{rule}, {}});
    // The general route: extend first, then trim with the store's own originals. Each case has an
    // extender for its rule, so an empty optional here is a failure.
    std::optional<std::vector<ComplexSelector>> alternatives = by_steps.extend_complex(rule);
    ASSERT_TRUE(alternatives);
    const std::vector<ComplexSelector> trimmed = by_steps.trim(
        std::move(*alternatives), [&](const ComplexSelector& x) { return by_steps.originals().contains(x.unique_id()); });

    EXPECT_EQ(texts_of(extended.components), texts_of(trimmed));
    EXPECT_EQ(extended.span, (SourceSpan{4, 9}));
    // Stops before the loop if the sizes differ, since it indexes both lists together.
    ASSERT_EQ(extended.components.size(), trimmed.size());
    for (size_t i = 0; i < trimmed.size(); ++i) {
      EXPECT_EQ(extended.components[i].line_break, trimmed[i].line_break) << i;
      // Each id is looked up in the store that produced it, and only the answers are compared, so
      // the two routes needn't give equal ids.
      EXPECT_EQ(by_path.originals().contains(extended.components[i].unique_id()),
                by_steps.originals().contains(trimmed[i].unique_id()))
          << i;
    }
  }
}

}  // namespace
}  // namespace tovin::extend_list_test
