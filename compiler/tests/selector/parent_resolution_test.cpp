/*
 * Checks how a nested selector list is rewritten against the list around it, by parsing both from
 * text and comparing the text, line breaks, ids, spans and errors that come out. The form on an
 * rvalue consumes the list and takes a parent pointer that may be null; the copying form leaves
 * the list usable, so one rule can be resolved again and again. One test runs the shortcuts and
 * the general steps on the same input and demands equal results. The last test feeds each result
 * back in as the next parent until the nesting limit stops it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "error/sass_error.h"
#include "selector/parent_resolution.h"
#include "support/selector_test_support.h"
#include "support/scoped_shortcuts.h"

namespace tovin::parent_resolution_test {
namespace {

using namespace selector_test;

// Parses afresh on each call because resolving consumes the list. A null parent text becomes a
// null pointer, which means the top level and is not the same as an empty list; parents stays
// alive until the result has been built.
Result<SelectorList> resolve(const char* selector, const char* parent, bool implicit_parent = true) {
  SelectorList list = parse_list(selector);
  if (!parent) return std::move(list).resolve_parent_selectors(nullptr, implicit_parent);
  SelectorList parents = parse_list(parent);
  return std::move(list).resolve_parent_selectors(&parents, implicit_parent);
}

// The expected texts fix the order too. Results are taken in rounds, the first of each selector
// before the second of any: ".x, .y" under ".a, .b" makes {.a .x, .b .x} and {.a .y, .b .y}, which
// come out as .a .x, .a .y, .b .x, .b .y.
TEST(ParentResolution, Resolves) {
  struct Case {
    const char* selector;
    const char* parent;  // null: top level
    const char* expected;
    // When false, a selector without "&" is kept as it is, so ".x" under ".a" stays ".x"; "& .x"
    // still becomes ".a .x".
    bool implicit_parent = true;
  };
  // Several "&" in one selector multiply: "& + &" under two parents gives 2 * 2 = 4 selectors, the
  // rightmost "&" changing fastest. An "&" inside a pseudo also counts as naming the parent, so
  // ":not(&) .x" gets no ".a" joined in front. A parent ending in a combinator is accepted where
  // "&" stands alone in its compound, as in "& .c" under ".a >".
  const Case cases[] = {
      {".a", nullptr, ".a"},
      {".x", ".a, .b", ".a .x, .b .x"},
      {".x, .y", ".a, .b", ".a .x, .a .y, .b .x, .b .y"},
      {".x, & .y", ".a, .b", ".a .x, .a .y, .b .x, .b .y"},
      {"&", ".a, .b", ".a, .b"},
      {"&.c", ".a, .b", ".a.c, .b.c"},
      {"&-suffix", ".a", ".a-suffix"},
      {"&-suffix", "div", "div-suffix"},
      {"&-suffix", "#i, %p", "#i-suffix"},
      {"&-suffix", ":hover", ":hover-suffix"},
      {"&-suffix", ".x > .a", ".x > .a-suffix"},
      {"& .c", ".a >", ".a > .c"},
      {".c &", ".a", ".c .a"},
      {".c & .d", ".a, .b", ".c .a .d, .c .b .d"},
      {"& + &", ".a, .b", ".a + .a, .a + .b, .b + .a, .b + .b"},
      {"> .x", ".a", ".a > .x"},
      {":not(&)", ".a", ":not(.a)"},
      {":not(&) .x", ".a", ":not(.a) .x"},
      {".y:is(&.z, .w)", ".a, .b", ".y:is(.a.z, .w, .b.z)"},  // interleaved inside the pseudo too
      {"&:not(&--x)", ".a", ".a:not(.a--x)"},
      {".x", ".a", ".x", false},
      {"& .x", ".a", ".a .x", false},
  };
  for (const Case& c : cases) {
    Result<SelectorList> r = resolve(c.selector, c.parent, c.implicit_parent);
    ASSERT_TRUE(r.ok()) << c.selector << ": " << r.error().text();
    EXPECT_EQ(text_of(r.value()), c.expected) << c.selector << " under " << (c.parent ? c.parent : "nothing");
  }
}

// The list resolved spans 0 to 40 and its parent 50 to 90, so the span of an error shows which of
// the two is blamed.
TEST(ParentResolution, Errors) {
  struct Case {
    const char* selector;
    const char* parent;
    const char* message;
    bool at_parent;  // reported at the parent list, else at the list resolved
  };
  // A suffix needs a last simple selector whose name it can extend, which "[x]", "*" and a pseudo
  // with an argument do not offer; those errors point at the parent. A parent ending in a
  // combinator cannot take "&.c" or "&-x", and that error points at the resolved list. One unfit
  // parent fails the whole list: ".b, .a >" fails although ".b" would do, and the message names
  // just ".a >".
  const Case cases[] = {
      {".a &", nullptr, "Top-level selectors may not contain the parent selector \"&\".", false},
      {":is(&)", nullptr, "Top-level selectors may not contain the parent selector \"&\".", false},
      {"&-suffix", "[x]", "Invalid parent selector \"[x]\"", true},
      {"&-suffix", ":not(.a)", "Invalid parent selector \":not(.a)\"", true},
      {"&-suffix", ":lang(en)", "Invalid parent selector \":lang(en)\"", true},
      {"&-suffix", "*", "Invalid parent selector \"*\"", true},
      {"&.c", ".a >", "Parent \".a >\" is incompatible with this selector.", false},
      {"&-x", ".b, .a >", "Parent \".a >\" is incompatible with this selector.", false},
      {":is(&.c)", "+", "Parent \"+\" is incompatible with this selector.", false},
  };
  for (const Case& c : cases) {
    std::string selector_text = c.selector;
    std::string parent_text = c.parent ? c.parent : "";
    // Distinct spans tell which list an error names.
    Result<SelectorList> list = parse_selector_from_string(selector_text, true, true, {0, 40});
    // Parsing is told to allow "&", so it must succeed even for the top-level rows; the failure
    // expected below then comes from resolving.
    ASSERT_TRUE(list.ok());
    // The lambda lets both branches initialise r. Its parent list is gone once it returns, so the
    // checks below must rely on what the result holds itself.
    Result<SelectorList> r = [&] {
      if (!c.parent) return std::move(list).take_value().resolve_parent_selectors(nullptr, true);
      SelectorList parent = parse_selector_from_string(parent_text, true, true, {50, 90}).take_value();
      return std::move(list).take_value().resolve_parent_selectors(&parent, true);
    }();
    ASSERT_FALSE(r.ok()) << c.selector;
    EXPECT_EQ(r.error().message(), c.message) << c.selector;
    EXPECT_EQ(*r.error().span(), c.at_parent ? SourceSpan(50, 90) : SourceSpan(0, 40)) << c.selector;
  }
}

TEST(ParentResolution, LineBreaksAndIds) {
  // Line breaks of the parent survive in every selector built from it; an implicitly joined
  // selector keeps its own; one with "&" loses its own.
  SelectorList parent = parse_list(".a,\n.b");
  // The flag sits on the selector after the newline: ".a,\n.b" reads as false, true.
  auto breaks = [](const SelectorList& list) {
    std::vector<bool> out;
    for (const ComplexSelector& c : list.components) out.push_back(c.line_break);
    return out;
  };
  EXPECT_EQ(breaks(parse_list(".x").resolve_parent_selectors_copy(parent, true).take_value()),
            (std::vector<bool>{false, true}));
  // With no "&", the break before ".y" is its own and stays; the next check writes "&.y" instead
  // and the break is gone, because the parent ".a" has none to give.
  EXPECT_EQ(breaks(parse_list(".x,\n.y").resolve_parent_selectors_copy(parse_list(".a"), true).take_value()),
            (std::vector<bool>{false, true}));
  EXPECT_EQ(breaks(parse_list(".x,\n&.y").resolve_parent_selectors_copy(parse_list(".a"), true).take_value()),
            (std::vector<bool>{false, false}));
  EXPECT_EQ(breaks(parse_list("&").resolve_parent_selectors_copy(parent, true).take_value()),
            (std::vector<bool>{false, true}));

  // Built selectors get new ids; a selector kept unchanged keeps its id.
  SelectorList built = parse_list("&.c").resolve_parent_selectors_copy(parent, true).take_value();
  EXPECT_NE(built.components[0].unique_id(), parent.components[0].unique_id());
  // So do the copies of the parent that a lone "&" resolves to, and a suffixed one's.
  for (const char* text : {"&", "&-s", "&-s:hover"}) {
    // The three texts cover "&" alone, with a suffix, and with a suffix and more after it. Sharing
    // an id with the parent would make two separate selectors look like one.
    SelectorList copies = parse_list(text).resolve_parent_selectors_copy(parent, true).take_value();
    ASSERT_EQ(copies.components.size(), parent.components.size()) << text;
    for (size_t i = 0; i < copies.components.size(); ++i) {
      EXPECT_NE(copies.components[i].unique_id(), parent.components[i].unique_id()) << text;
    }
  }
  SelectorList kept_source = parse_list(".k");
  // Read before the list is moved from; afterwards kept_source must not be relied on.
  uint32_t kept_id = kept_source.components[0].unique_id();
  SelectorList kept = std::move(kept_source).resolve_parent_selectors(&parent, false).take_value();
  EXPECT_EQ(kept.components[0].unique_id(), kept_id);

  // An empty parent list is no parent for the copying form.
  EXPECT_FALSE(parse_list("&").resolve_parent_selectors_copy(SelectorList{}, true).ok());
}

// The search goes down into the selectors of pseudos, through more than one level: ":is(.b,
// :not(&))" counts, though no "&" stands at the top.
TEST(ParentResolution, ContainsParentSelector) {
  EXPECT_FALSE(parse_list(".a, .b .c").contains_parent_selector());
  EXPECT_TRUE(parse_list(".a, .b &").contains_parent_selector());
  EXPECT_TRUE(parse_list(":is(.b, :not(&))").contains_parent_selector());
  EXPECT_FALSE(parse_list(":is(.b, :not(.c))").contains_parent_selector());
}

// The shortcuts for one complex selector and for one compound holding "&" give what the
// general steps give: the same selectors, line breaks and errors. Long selectors and compounds
// pass the parts kept on the stack.
TEST(ParentResolution, ShortcutsMatchTheGeneralSteps) {
  // Has to be alive while the fast results are made, so that they are compared with the shortcuts
  // switched on.
  testing_shortcuts::ScopedShortcuts shortcuts(true);
  struct Case {
    const char* selector;
    const char* parent;
    bool implicit_parent = true;
  };
  // The long rows outgrow small buffers: nine compounds around "&" with a parent of seven give 16
  // compounds and a combinator, and "&" with nine classes under ".p.q.r" gives one compound of 12.
  // Rows such as "&-s" under "[x]" are there to fail, so that the errors are compared too.
  const Case cases[] = {
      {".x", ".a,\n.b"},
      {".x", ".a", false},
      {"&", ".a,\n.b"},
      {"&.c:hover", ".a, .b > .d"},
      {"&-s", ".a .b, #i"},
      {".c > &-s + .d", ".a ~ .b"},
      {"& + &", ".a, .b"},
      {":not(&) .x", ".a, .b"},
      {"&:is(.z, &-y)", ".a"},
      {".x,\n&.y", ".a"},
      {".a .b .c .d .e > .f & .g .h .i", ".p .q .r .s .t .u .v"},
      {"&.a.b.c.d.e.f.g.h.i", ".p.q.r"},
      {".x .y .z .w .v .u .t .s .r", ".p .q"},
      {"&-s", "[x]"},
      {"&.c", ".b, .a >"},
      {"& .x, & &", ".a >"},
      {"&-s", ".a,\n.b > .c"},
      {":not(&)", ".a,\n.b"},
  };
  // A string of digits keeps a mismatch readable: ".a,\n.b" gives "01".
  auto breaks = [](const SelectorList& list) {
    std::string out;
    for (const ComplexSelector& c : list.components) out += c.line_break ? '1' : '0';
    return out;
  };
  for (const Case& c : cases) {
    SelectorList parent = parse_selector_from_string(c.parent, true, true, {50, 90}).take_value();
    Result<SelectorList> fast = parse_selector_from_string(c.selector, true, true, {0, 40})
                                    .take_value()
                                    .resolve_parent_selectors(&parent, c.implicit_parent);
    // The selector is parsed a second time because the fast call consumed the first list; the
    // parent is merely pointed to and serves both calls.
    Result<SelectorList> general = resolve_parent_selectors_in_general(
        parse_selector_from_string(c.selector, true, true, {0, 40}).take_value(), &parent, c.implicit_parent);
    // Must stop the test on a mismatch, since the code below reads either both errors or both
    // values.
    ASSERT_EQ(fast.ok(), general.ok()) << c.selector << " under " << c.parent;
    if (!fast.ok()) {
      EXPECT_EQ(fast.error().message(), general.error().message()) << c.selector;
      EXPECT_EQ(*fast.error().span(), *general.error().span()) << c.selector;
      continue;
    }
    // Equality ignores line breaks and spans, so those get checks of their own below.
    EXPECT_EQ(fast.value(), general.value()) << c.selector << " under " << c.parent;
    EXPECT_EQ(text_of(fast.value()), text_of(general.value())) << c.selector;
    EXPECT_EQ(breaks(fast.value()), breaks(general.value())) << c.selector;
    EXPECT_EQ(fast.value().span, general.value().span) << c.selector;
  }
}

// Resolving ":is(&)" repeatedly nests the parent deeper each time; past the depth the writer
// accepts it fails instead of building a selector that could never be written.
TEST(ParentResolution, NestingIsBounded) {
  // Puts "&" inside 200 levels of ":is(", so each resolution adds 200 to the depth of its parent:
  // 200, 400, 600 and so on.
  std::string deep;
  for (uint32_t i = 0; i < 200; ++i) deep += ":is(";
  deep += "&";
  for (uint32_t i = 0; i < 200; ++i) deep += ")";
  SelectorList rule = parse_list(deep);
  SelectorList parent = parse_list(".a");
  // Ends with the parent at the largest multiple of 200 within the limit, so one further round is
  // bound to pass it.
  for (uint32_t depth = 200; depth <= kMaxSelectorNesting; depth += 200) {
    parent = rule.resolve_parent_selectors_copy(parent, true).take_value();
    EXPECT_EQ(parent.nesting_depth(), depth);
  }
  Result<SelectorList> too_deep = rule.resolve_parent_selectors_copy(parent, true);
  ASSERT_FALSE(too_deep.ok());
  EXPECT_EQ(too_deep.error().message(), "Nesting too deep.");
}

}  // namespace
}  // namespace tovin::parent_resolution_test
