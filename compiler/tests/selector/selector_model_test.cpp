/*
 * Checks the selector values themselves, built by hand with helper functions instead of parsed:
 * equality, hashing, specificity, ids, nesting and debug text. Equality and hashing must agree on
 * what they leave out, namely spans, line breaks and ids, because selectors serve as keys in
 * hashed sets. Ids follow identity instead: a copy keeps its id, while a selector built anew draws
 * the next one from a shared counter. The nesting test builds very deep values and runs the same
 * operations on them, so a recursive walk would exhaust the stack there.
 */
#include <gtest/gtest.h>

#include <limits>
#include <unordered_set>

#include "error/sass_error.h"
#include "selector/list.h"
#include "selector/selector_hash.h"
#include "support/selector_builders.h"

namespace tovin::selector_model_test {
namespace {

using namespace selector_test;
constexpr auto kChild = Combinator::Child;
constexpr auto kNext = Combinator::NextSibling;


// Pairs of simple selectors that must compare and hash alike, and pairs that must differ.
TEST(SelectorEquality, SimpleSelectors) {
  struct Pair {
    const char* name;
    SimpleSelector a, b;
    bool equal;
  };
  // The two flags given to Pseudo say whether it is a class and whether it was written like one.
  // ":before" and "::before" differ in the second alone, which is ignored; ":hover" and "::hover"
  // differ in the first, which counts. An absent part also differs from a present one, as with
  // ":lang" and ":lang(en)", or an empty namespace and none.
  const Pair pairs[] = {
      {"class", cls("a"), cls("a"), true},
      {"class names", cls("a"), cls("b"), false},
      {"kinds with one name", cls("a"), id("a"), false},
      {"placeholder and class", placeholder("a"), cls("a"), false},
      {"attribute spans are ignored", attr("a", AttributeOp::Equals, "b", std::nullopt, {1, 4}),
       attr("a", AttributeOp::Equals, "b", std::nullopt, {9, 12}), true},
      {"attribute modifier", attr("a", AttributeOp::Equals, "b", 'i'), attr("a", AttributeOp::Equals, "b"), false},
      {"attribute operator", attr("a", AttributeOp::Prefix, "b"), attr("a", AttributeOp::Suffix, "b"), false},
      {"attribute namespace", attr("a", AttributeOp::Any, "", std::nullopt, {}, Namespace::other(nm("x"))),
       attr("a", AttributeOp::Any, "", std::nullopt, {}, Namespace::other(nm("y"))), false},
      {":before equals ::before", Pseudo(nm("before"), false, true, SourceSpan(0, 7)),
       Pseudo(nm("before"), false, false, SourceSpan(3, 9)), true},
      {":hover differs from ::hover", pseudo("hover"), element("hover"), false},
      {"pseudo argument", pseudo("nth-child", "2n"), pseudo("nth-child", "2n+1"), false},
      {"pseudo argument present", pseudo("lang", "en"), pseudo("lang"), false},
      {"pseudo selectors built apart", pseudo_of("is", sl({one(cls("a"))}, {0, 2})),
       pseudo_of("is", sl({one(cls("a"))}, {5, 8})), true},
      {"pseudo selectors", pseudo_of("is", sl({one(cls("a"))})), pseudo_of("is", sl({one(cls("b"))})), false},
      {"pseudo selector present", pseudo_of("is", sl({one(cls("a"))})), pseudo("is"), false},
      {"nested pseudo selectors",
       pseudo_of("is", sl({one(pseudo_of("not", sl({one(cls("a")), one(id("b"))})))})),
       pseudo_of("is", sl({one(pseudo_of("not", sl({one(cls("a")), one(id("b"))})))})), true},
      {"nested pseudo selectors deep inside",
       pseudo_of("is", sl({one(pseudo_of("not", sl({one(cls("a"))})))})),
       pseudo_of("is", sl({one(pseudo_of("not", sl({one(cls("c"))})))})), false},
      {"namespace Other", type("a", Namespace::other(nm("x"))), type("a", Namespace::other(nm("x"))), true},
      {"namespace Other texts", universal(Namespace::other(nm("x"))), universal(Namespace::other(nm("y"))), false},
      {"namespace Empty and None", type("a", Namespace::empty()), type("a"), false},
      {"parent", parent(), parent(), true},
      {"parent suffix", parent(), parent("-x"), false},
      {"parent suffixes", parent("-x"), parent("-x"), true},
  };
  // The seed is fixed so that the hashes are the same on each run.
  SimpleSelectorHash hash{42};
  // Demanding different hashes for unequal pairs is more than a hash table needs. It guards
  // against a field being left out of the hash, but a new pair or seed could in principle collide
  // without equality being wrong.
  for (const Pair& p : pairs) {
    EXPECT_EQ(p.a.equals(p.b), p.equal) << p.name;
    EXPECT_EQ(p.b.equals(p.a), p.equal) << p.name;
    if (p.equal) EXPECT_EQ(hash(p.a), hash(p.b)) << p.name;
    else EXPECT_NE(hash(p.a), hash(p.b)) << p.name;
  }
}

TEST(SelectorEquality, ComplexSelectorsAndLists) {
  ComplexSelector a = cx({cp(cls("a")), kChild, cp(cls("b"))});
  ComplexSelector same_with_break = cx({cp(cls("a")), kChild, cp(cls("b"))}, true);
  // Makes sure the equality below is reached between selectors with different ids, and so does not
  // depend on them.
  ASSERT_NE(a.unique_id(), same_with_break.unique_id());
  ComplexSelectorHash hash{7};
  EXPECT_EQ(a, same_with_break);
  EXPECT_EQ(hash(a), hash(same_with_break));

  // Each entry changes one aspect of ".a > .b": the combinator, its absence, a longer compound, a
  // trailing combinator, a leading one in place of the middle one, or both classes in a single
  // compound.
  const ComplexSelector different[] = {
      cx({cp(cls("a")), kNext, cp(cls("b"))}),
      cx({cp(cls("a")), cp(cls("b"))}),
      cx({cp(cls("a")), kChild, cp(cls("b"), cls("c"))}),
      cx({cp(cls("a")), kChild, cp(cls("b")), kChild}),
      cx({kChild, cp(cls("a")), cp(cls("b"))}),
      one(cls("b"), cls("a")),
  };
  for (const ComplexSelector& d : different) {
    EXPECT_NE(a, d);
    EXPECT_NE(hash(a), hash(d));
  }

  // The two lists differ in span and in the line break of their first selector, and still must be
  // equal and hash alike. Order and length do count, as the two unequal lists below show.
  SelectorList list = sl({a, one(id("x"))}, {0, 5});
  SelectorList other_span = sl({same_with_break, one(id("x"))}, {10, 30});
  SelectorListHash list_hash{7};
  EXPECT_EQ(list, other_span);
  EXPECT_EQ(list_hash(list), list_hash(other_span));
  EXPECT_NE(list, sl({one(id("x")), a}));
  EXPECT_NE(list, sl({a}));

  // A set keyed by complex selectors holds one entry per distinct selector.
  std::unordered_set<ComplexSelector, ComplexSelectorHash> set(8, ComplexSelectorHash{99});
  set.insert(a);
  set.insert(same_with_break);
  set.insert(different[0]);
  // The selector with the line break equals the first and is not added; the one with the other
  // combinator is, which makes two.
  EXPECT_EQ(set.size(), 2u);
}

// Without this, a hasher that ignored its seed would pass the other tests, since each of them uses
// one seed for both sides.
TEST(SelectorEquality, SeedsChangeTheHash) {
  SimpleSelector s = cls("a");
  EXPECT_NE(SimpleSelectorHash{1}(s), SimpleSelectorHash{2}(s));
}

// The expected pair is the maximum first, then the minimum. An id weighs 1000000, a class,
// attribute, placeholder or parent 1000, a type 1, and "*" or a combinator nothing, so "div.a#b"
// is 1 + 1000 + 1000000 = 1001001.
TEST(SelectorSpecificity, Table) {
  struct Case {
    const char* name;
    ComplexSelector complex;
    Specificity expected;
  };
  // The minimum of an ":is()" with an empty list: there is nothing to lower it, while the maximum
  // stays at 0. It is therefore larger than the maximum, and code reading the pair must not assume
  // the usual order.
  constexpr int64_t kAbove = 1000000000;
  // A pseudo with a list takes the largest and smallest of its members, so ":is(.a, #b)" is
  // 1000000 and 1000. ":not" uses the largest for both, but "-moz-not" does not get that
  // treatment. A pseudo-element counts 1 whatever its argument. In the last row the inner ":not"
  // gives 1000000 twice and ".c" adds 1000 to each.
  const Case cases[] = {
      {".a", one(cls("a")), {1000, 1000}},
      {"div.a#b", one(type("div"), cls("a"), id("b")), {1001001, 1001001}},
      {"*", one(universal()), {0, 0}},
      {"a > b", cx({cp(type("a")), kChild, cp(type("b"))}), {2, 2}},
      {"[x]%p&", one(attr("x"), placeholder("p"), parent()), {3000, 3000}},
      {":hover", one(pseudo("hover")), {1000, 1000}},
      {":nth-child(2n+1)", one(pseudo("nth-child", "2n+1")), {1000, 1000}},
      {":nth-child(2n+1 of .a, #b)", one(pseudo_of("nth-child", sl({one(cls("a")), one(id("b"))}), "2n+1 of")),
       {1000000, 1000}},
      {":not(.a, #b)", one(pseudo_of("not", sl({one(cls("a")), one(id("b"))}))), {1000000, 1000000}},
      {":-moz-not(.a, #b) counts as any other", one(pseudo_of("-moz-not", sl({one(cls("a")), one(id("b"))}))),
       {1000000, 1000}},
      {":is(.a, #b)", one(pseudo_of("is", sl({one(cls("a")), one(id("b"))}))), {1000000, 1000}},
      {":not()", one(pseudo_of("not", sl({}))), {0, 0}},
      {":is()", one(pseudo_of("is", sl({}))), {0, kAbove}},
      {"::before", one(element("before")), {1, 1}},
      {":before", one(Pseudo(nm("before"), false, true, SourceSpan())), {1, 1}},
      {"::slotted(#a)", one(element_of("slotted", sl({one(id("a"))}))), {1, 1}},
      {":is(:not(#a, .b)) .c", cx({cp(pseudo_of("is", sl({one(pseudo_of("not", sl({one(id("a")), one(cls("b"))})))}))),
                                   cp(cls("c"))}),
       {1001000, 1001000}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.complex.specificity(), c.expected) << c.name;
  EXPECT_EQ(id("a").max_specificity(), 1000000);
}

// 2148 ids exceed what 32 bits hold; the sum stays exact, and sums past 64 bits saturate.
TEST(SelectorSpecificity, ManyIdsDoNotOverflow) {
  // 2148 * 1000000 = 2148000000, just over the signed 32-bit maximum of 2147483647.
  std::vector<SimpleSelector> ids(2148, id("x"));
  ComplexSelector many({CompoundSelector(std::move(ids))});
  EXPECT_EQ(many.specificity(), (Specificity{2148000000, 2148000000}));

  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  EXPECT_EQ(saturating_add(kMax - 1, 5), kMax);
  // The halves saturate separately: the first stays at the maximum while the second is still added
  // exactly, 3 + 4 = 7.
  EXPECT_EQ((Specificity{kMax, 3} + Specificity{1, 4}), (Specificity{kMax, 7}));
}

TEST(SelectorModel, UniqueIds) {
  ComplexSelector a = one(cls("a"));
  ComplexSelector b = one(cls("a"));
  // Holds only while no other complex selector is built between the two, so nothing that draws an
  // id may be put between them.
  EXPECT_EQ(b.unique_id(), a.unique_id() + 1);
  ComplexSelector copy = a;
  EXPECT_EQ(copy.unique_id(), a.unique_id());
  SelectorList list = sl({a, b});
  SelectorList list_copy = list;
  EXPECT_EQ(list_copy.components[1].unique_id(), b.unique_id());
  // Built from the parts of another: a new id.
  ComplexSelector rebuilt(a.components);
  // Taking over the components of a is not a copy of a, so the counter moves on and the id comes
  // after that of b.
  EXPECT_GT(rebuilt.unique_id(), b.unique_id());
}

// Ids and pseudo-elements count as unique. ":before" does too, since the answer follows what the
// pseudo is and not its single colon; a type selector does not.
TEST(SelectorModel, IsUnique) {
  EXPECT_TRUE(id("a").is_unique());
  EXPECT_TRUE(element("before").is_unique());
  EXPECT_TRUE(SimpleSelector(Pseudo(nm("before"), false, true, SourceSpan())).is_unique());
  EXPECT_FALSE(pseudo("hover").is_unique());
  EXPECT_FALSE(cls("a").is_unique());
  EXPECT_FALSE(type("a").is_unique());
}

TEST(SelectorModel, WithSelectorKeepsTheRest) {
  Pseudo nth(nm("nth-child"), true, false, std::string("2n of"), sl({one(cls("a"))}), SourceSpan(4, 20));
  // Works on a temporary copy, so nth can be checked afterwards for being unchanged.
  Pseudo replaced = Pseudo(nth).with_selector(sl({one(id("b"))}));
  EXPECT_EQ(replaced.name, nth.name);
  EXPECT_FALSE(replaced.is_syntactic_class);
  EXPECT_EQ(replaced.span, SourceSpan(4, 20));
  ASSERT_NE(replaced.argument(), nullptr);
  EXPECT_EQ(*replaced.argument(), "2n of");
  ASSERT_NE(replaced.selector(), nullptr);
  EXPECT_EQ(*replaced.selector(), sl({one(id("b"))}));
  // The specificity has to follow the new list: ".a" would give 1000, "#b" gives 1000000, and with
  // one member the maximum and minimum agree.
  EXPECT_EQ(replaced.specificity(), (Specificity{1000000, 1000000}));
  // The original keeps its own selector.
  EXPECT_EQ(*nth.selector(), sl({one(cls("a"))}));
}

// Pseudos nested far deeper than any walk could recurse: equality, hashing, specificity and
// visibility stay flat, writing fails cleanly past the limit, and tear-down takes no stack.
TEST(SelectorModel, DeepNestingStaysOffTheStack) {
  // Wraps from the inside out, moving the list so far into a new pseudo on each turn: nest(2) is
  // ":is(:is(.a))". A loop is used so that building takes no stack either.
  auto nest = [](uint32_t depth) {
    SelectorList list = sl({one(cls("a"))});
    for (uint32_t i = 0; i < depth; ++i) list = sl({one(pseudo_of("is", std::move(list)))});
    return list;
  };
  constexpr uint32_t kDeep = 100000;
  SelectorList a = nest(kDeep);
  // Built separately from a, so the comparison has a whole second structure to walk instead of the
  // same one.
  SelectorList b = nest(kDeep);
  EXPECT_EQ(a, b);
  EXPECT_EQ(SelectorListHash{1}(a), SelectorListHash{1}(b));
  // Each ":is" with one member passes on that member's specificity, so the 1000 of ".a" comes
  // through all levels unchanged.
  EXPECT_EQ(a.components[0].specificity(), (Specificity{1000, 1000}));
  EXPECT_EQ(a.nesting_depth(), kDeep);
  EXPECT_EQ(a.visibility(), Visibility::Visible);

  std::string out;
  Status written = a.write(out);
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error().message(), "Nesting too deep.");

  std::string debug;
  a.write_debug(debug);
  // Unlike write, the debug text has no way to fail; it cuts off the deep part and puts "Some(..)"
  // there.
  EXPECT_NE(debug.find("Some(..)"), std::string::npos);

  SelectorList at_limit = nest(kMaxSelectorNesting);
  out.clear();
  ASSERT_TRUE(at_limit.write(out).ok());
  // Each level adds the five characters of ":is()" and ".a" adds two: three levels give
  // ":is(:is(:is(.a)))", 3 * 5 + 2 = 17. The limit itself can still be written, one level more
  // cannot.
  EXPECT_EQ(out.size(), kMaxSelectorNesting * std::string(":is()").size() + 2);
  out.clear();
  EXPECT_FALSE(nest(kMaxSelectorNesting + 1).write(out).ok());
}

TEST(SelectorModel, DebugText) {
  SelectorList list = sl({cx({cp(cls("a"), attr("x", AttributeOp::Equals, "y", 'i', {2, 8})), kChild,
                              cp(pseudo("lang", "en"), parent("-s"))})},
                         {0, 9});
  // Read from the selector because its value depends on how many were built earlier in the
  // process.
  uint32_t id = list.components[0].unique_id();
  std::string out;
  list.write_debug(out);
  // The whole text is compared, so a change in field order or spacing fails here. The plain
  // selector tests compare this text too and strip ids by looking for "unique_id: " followed by
  // digits, so that part must keep its form.
  EXPECT_EQ(out,
            "SelectorList { components: [ComplexSelector { components: [Compound(CompoundSelector { "
            "components: [Class(\"a\"), Attribute(Attribute { attr: QualifiedName { ident: \"x\", namespace: "
            "None }, value: \"y\", modifier: Some('i'), op: Equals, span: SourceSpan { begin: 2, end: 8 } })] "
            "}), Combinator(Child), Compound(CompoundSelector { components: [Pseudo(Pseudo { name: \"lang\", "
            "is_class: true, is_syntactic_class: true, argument: Some(\"en\"), selector: None, span: "
            "SourceSpan { begin: 0, end: 0 } }), Parent(Some(\"-s\"))] })], line_break: false, unique_id: " +
                std::to_string(id) + " }], span: SourceSpan { begin: 0, end: 9 } }");
}

}  // namespace
}  // namespace tovin::selector_model_test
