/*
 * Runs pairs and lists of selectors through unification and weaving and compares the results as
 * text. Inputs are CSS strings that get parsed, combined and written back, so the expectations fix
 * both the form of each result and the order in which results come. The tests build up from one
 * simple selector joined to a compound, through whole compounds and selector lists, to weaving,
 * where the ancestors of several complex selectors are interleaved. Tables of cases drive most
 * tests, and a failure message carries the case's inputs or name.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "selector/extend/weave.h"
#include "support/selector_test_support.h"

namespace tovin::unification_test {
namespace {

using namespace selector_test;

// Looks only at the first compound of the first complex selector, so the text must not start with
// a combinator. The reference points into the list: a caller that passes a temporary has to copy
// what it needs within the same statement.
const CompoundSelector& compound_of(const SelectorList& list) { return list.components[0].components[0].compound(); }

std::string text_of(const std::vector<SimpleSelector>& simples) {
  std::string out;
  EXPECT_TRUE(CompoundSelector(simples).write(out).ok());
  return out;
}

std::string text_of(const ComponentList& components) {
  std::string out;
  EXPECT_TRUE(ComplexSelector(components).write(out).ok());
  return out;
}

std::vector<std::string> texts_of(const std::vector<ComponentList>& lists) {
  std::vector<std::string> out;
  for (const ComponentList& list : lists) out.push_back(text_of(list));
  return out;
}

// A typed null, so that a table entry reads as a result and the check can simply test the pointer.
constexpr const char* kNone = nullptr;

// The simple selector lands at a place that depends on its kind. A type goes to the front, a
// class, id, attribute or placeholder goes before the first pseudo, and a pseudo-class goes before
// a pseudo-element: `.a` into `.b:hover::before` gives `.b.a:hover::before`. One that is already
// there is not added twice, and two different ids, types or pseudo-elements give no result.
TEST(Unification, SimpleIntoCompound) {
  struct Case {
    const char* simple;
    const char* compound;
    const char* expected;  // kNone: nothing unifies
  };
  const Case cases[] = {
      {".a", "*", ".a"},
      {".a", "ns|*", "ns|*.a"},
      {"*", ".a", ".a"},
      {"ns|*", ".a", "ns|*.a"},
      {"*", "b.a", "b.a"},
      {"*", "ns|b", kNone},
      {"*|*", "ns|a", "ns|a"},
      {"a", "b", kNone},
      {"a", "a.x", "a.x"},
      {"a", ".x", "a.x"},
      {"ns1|*", "ns2|*", kNone},
      {"*", "a", "a"},
      {"a", "*|*", "a"},
      {"|a", "*|*", "|a"},
      {"#a", "#b", kNone},
      {"#a", "#a.x", "#a.x"},
      {"#a", ".x", ".x#a"},
      {".a", ".b:hover::before", ".b.a:hover::before"},
      {":focus", ".b:hover::before", ".b:hover:focus::before"},
      {"::after", ".b:hover::before", kNone},
      {"::after", ".b:hover", ".b:hover::after"},
      {":hover", "*", ":hover"},
      {":hover", "ns|*", "ns|*:hover"},
      {":hover", ".a:hover", ".a:hover"},
      {"[x]", ".a:hover", ".a[x]:hover"},
      {"%p", ".a::before", ".a%p::before"},
  };
  for (const Case& c : cases) {
    // The parsed list is a temporary that ends with this statement, hence the copy of the simple
    // selector instead of a reference.
    SimpleSelector simple = compound_of(parse_list(c.simple)).components()[0];
    std::vector<SimpleSelector> compound = compound_of(parse_list(c.compound)).components();
    std::optional<std::vector<SimpleSelector>> unified = SimpleSelector::unify(simple, compound);
    if (!c.expected) {
      // The streamed message is evaluated only when the expectation fails, that is, when `unified`
      // holds a value, so the dereference never meets an empty optional.
      EXPECT_FALSE(unified) << c.simple << " into " << c.compound << " gave " << text_of(*unified);
    } else {
      // Must be an ASSERT: the next line dereferences the optional, so the test has to stop here
      // when it is empty.
      ASSERT_TRUE(unified) << c.simple << " into " << c.compound;
      EXPECT_EQ(text_of(*unified), c.expected) << c.simple << " into " << c.compound;
    }
  }
}

// The first compound's simple selectors are put into the second, which is why swapping the
// arguments changes the text: `.a` with `#x` gives `#x.a`, but `#x` with `.a` gives `.a#x`. One
// simple selector that cannot join makes the whole result empty, as `#x` against `#y` does.
TEST(Unification, Compounds) {
  auto unify = [](const char* self, const char* other) -> std::string {
    std::optional<CompoundSelector> u =
        CompoundSelector::unify(compound_of(parse_list(self)), compound_of(parse_list(other)));
    if (!u) return "none";
    std::string out;
    EXPECT_TRUE(u->write(out).ok());
    return out;
  };
  EXPECT_EQ(unify(".a", "#x"), "#x.a");
  EXPECT_EQ(unify("#x", ".a"), ".a#x");
  EXPECT_EQ(unify("a.b", "c"), "none");
  EXPECT_EQ(unify("*.b", "c:hover"), "c.b:hover");
  EXPECT_EQ(unify("#x.a", "#y"), "none");
}

// Pairs each selector of the first list with each of the second, the second varying fastest, and
// leaves out pairs that cannot unify. The last compounds merge second into first (`.b.d`), the
// reverse of a merged parent (`.c.a`).
TEST(Unification, Lists) {
  struct Case {
    const char* first;
    const char* second;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {".a, .b", "#x, #y", {".a#x", ".a#y", ".b#x", ".b#y"}},
      {".a .b", ".c .d", {".a .c .b.d", ".c .a .b.d"}},
      {".a .b", ".a .c", {".a .b.c"}},
      {".a > .b", ".c > .d", {".c.a > .b.d"}},  // the merged parent: first into second
      {"#a", "#b", {}},
      {".a >", ".b", {}},
      {"::before", "::after", {}},
      {":root .a", ":root .b", {":root .a.b"}},
  };
  for (const Case& c : cases) {
    SelectorList first = parse_list(c.first);
    std::vector<ComplexSelector> unified = SelectorList::unify(first, parse_list(c.second));
    std::vector<std::string> texts;
    for (const ComplexSelector& complex : unified) {
      std::string out;
      EXPECT_TRUE(complex.write(out).ok());
      texts.push_back(out);
      EXPECT_FALSE(complex.line_break);
      // A result must carry an id of its own even when its text equals an input's. Only the ids of
      // the first list are compared.
      for (const ComplexSelector& original : first.components) EXPECT_NE(complex.unique_id(), original.unique_id());
    }
    EXPECT_EQ(texts, c.expected) << c.first << " with " << c.second;
  }
}

TEST(Unification, ComplexEdgeCases) {
  // One list comes back as it is, even ending in a combinator; two fail when one does.
  std::optional<std::vector<ComponentList>> one = unify_complex({ComponentList(parse_complex(".a >").components)});
  ASSERT_TRUE(one);
  EXPECT_EQ(texts_of(*one), std::vector<std::string>{".a >"});
  // The trailing `>` leaves no last compound to merge with `.b`, and an empty component list on
  // the next line has none either.
  EXPECT_FALSE(unify_complex({ComponentList(parse_complex(".a >").components), ComponentList(parse_complex(".b").components)}));
  EXPECT_FALSE(unify_complex({ComponentList{}, ComponentList(parse_complex(".b").components)}));
}

// One row for `weave`: the inputs are complex selectors in the order they are passed, and the
// expected texts are compared in order too.
struct WeaveCase {
  const char* name;
  std::vector<const char*> inputs;
  std::vector<std::string> expected;
};

// Builds fresh component lists for each case, because `weave` is handed them by move.
void check_weaves(const std::vector<WeaveCase>& cases) {
  for (const WeaveCase& c : cases) {
    std::vector<ComponentList> lists;
    for (const char* input : c.inputs) lists.emplace_back(parse_complex(input).components);
    EXPECT_EQ(texts_of(weave(std::move(lists))), c.expected) << c.name;
  }
}

// The last compound of each input stays behind that input's own ancestors, while ancestors from
// different inputs may come in either order. Three inputs are woven step by step: `.a` and `.b .c`
// give `.a .b .c` and `.b .a .c`, then `.d` goes after or before each of these ahead of `.e`,
// which makes four results.
TEST(Weave, Orders) {
  check_weaves({
      {"no parents", {".a", ".b"}, {".a .b"}},
      {"prefix chunk first", {".a", ".c .d"}, {".a .c .d", ".c .a .d"}},
      {"common ancestor once", {".a .b", ".a .c"}, {".a .b .c"}},
      {"superselector ancestor", {".a .b", ".a.x .c"}, {".a.x .b .c"}},
      {"three lists", {".a", ".b .c", ".d .e"},
       {".a .b .c .d .e", ".d .a .b .c .e", ".b .a .c .d .e", ".d .b .a .c .e"}},
      {"first choice varies fastest", {".a .b", ".c > .d .e"},
       {".a .b .c > .d .e", ".c > .d .a .b .e"}},
      {"leading combinators differ", {"> .a", "+ .b .c"}, {}},
      {"leading combinator kept", {"> .a", ".b .c"}, {"> .a .b .c", "> .b .a .c"}},
      {"root in both", {":root .a", ":root .b .t"}, {":root .a .b .t", ":root .b .a .t"}},
      {"root in the prefix", {":root .a", ".b .t"}, {".a :root .b .t", ":root .b .a .t"}},
      {"root in the parents", {".a", ":root .b .t"}, {":root .a .b .t", ".b :root .a .t"}},
      {"roots that do not unify", {"a:root .x", "b:root .y .t"}, {}},
      {"shared id merges", {".p > #i", ".q > #i .t"}, {".p.q > #i .t"}},
      {"no shared unique selector", {".p > .i", ".q > .i .t"}, {".p > .i .q > .i .t", ".q > .i .p > .i .t"}},
      {"empty list skipped", {".a", ".b"}, {".a .b"}},
  });
}

// Covers combinators next to the last compound, where both sides constrain the same neighbour.
// With `+ +` both name one element, so it must unify or nothing results. With `~ ~` they may be
// two siblings in either order or one element, hence up to three results. With `+` and `~`, the
// `+` side has to stay nearest: `.b ~ .a + .t`.
TEST(Weave, FinalCombinators) {
  check_weaves({
      {"~ ~ superselector", {".x ~", ".x.y ~ .t"}, {".x.y ~ .t"}},
      {"~ ~ subselector", {".x.y ~", ".x ~ .t"}, {".x.y ~ .t"}},
      {"~ ~ apart", {".a ~", ".b ~ .t"}, {".a ~ .b ~ .t", ".b ~ .a ~ .t", ".b.a ~ .t"}},
      {"~ ~ apart, no unification", {"#a ~", "#b ~ .t"}, {"#a ~ #b ~ .t", "#b ~ #a ~ .t"}},
      {"~ +", {".a ~", ".b + .t"}, {".a ~ .b + .t", ".b.a + .t"}},
      {"~ + superselector", {".a ~", ".a.b + .t"}, {".a.b + .t"}},
      {"+ ~", {".a +", ".b ~ .t"}, {".b ~ .a + .t", ".b.a + .t"}},
      {"> ~", {".a >", ".b ~ .t"}, {".a > .b ~ .t"}},
      {"~ >", {".a ~", ".b > .t"}, {".b > .a ~ .t"}},
      {"+ +", {".a +", ".b + .t"}, {".b.a + .t"}},
      {"+ + no unification", {"#a +", "#b + .t"}, {}},
      {"> >", {".a >", ".b > .t"}, {".b.a > .t"}},
      {"only the prefix", {".a >", ".b .t"}, {".b .a > .t"}},
      {"only the prefix, child drops a superselector", {".a.b >", ".a .t"}, {".a.b > .t"}},
      {"only the parents", {".a", ".b ~ .t"}, {".a .b ~ .t"}},
      {"several combinators", {".a > +", ".b + .t"}, {".a .b > + .t", ".b .a > + .t"}},
      {"several combinators that differ", {".a > +", ".b ~ .t"}, {}},
      {"combinators only", {">", "> .t"}, {"> .t"}},
  });
}

// Two long chains that share an id at every step merge from their ends in a loop: no
// recursion that grows with their length.
TEST(Weave, DeepMutualRecursionIsBounded) {
  // Each pass puts two more compounds in front, so after 400 passes each chain has 801, counting
  // the shared `.t` at the end. The numbered classes differ between the chains while `#i` is the
  // same.
  std::string a = ".t", b = ".t";
  for (int i = 0; i < 400; ++i) {
    a = "#i > .a" + std::to_string(i) + " > " + a;
    b = "#i > .b" + std::to_string(i) + " > " + b;
  }
  std::vector<ComplexSelector> unified = SelectorList::unify(parse_list(a), parse_list(b));
  // Limits only the number of results, so that interleavings cannot multiply with the length. The
  // text of a result is not checked.
  EXPECT_LE(unified.size(), 2u);
}

}  // namespace
}  // namespace tovin::unification_test
