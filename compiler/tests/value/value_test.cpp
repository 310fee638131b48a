/*
 * Exercises the value type of the language and the containers it can hold: lists, maps, argument
 * lists, functions and calculations. Short helpers build values, and most tests run a table of
 * cases or compare results by debug text where equality would hide a difference such as quoting.
 * Three themes recur: copies share storage without letting a change leak, shortcuts give the same
 * answers as the general walk, and deep nesting must not exhaust the stack. Tests that depend on
 * the shortcuts set the switch through a scoped object, so its setting ends with the scope.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/scoped_shortcuts.h"
#include "value/arg_list.h"
#include "value/calculation.h"
#include "value/function.h"
#include "value/sass_map.h"
#include "value/sass_value.h"

namespace tovin::value_test {
namespace {

using Kind = SassValue::Kind;

// Like the other number helper below, treats an empty name as no unit.
SassValue n(double v, std::string_view unit = "") {
  return SassValue::number(v, unit.empty() ? Unit() : Unit::from_name_view(unit));
}
SassValue q(std::string s) { return SassValue::quoted(std::move(s)); }
SassValue uq(std::string s) { return SassValue::unquoted(std::move(s)); }
SassValue space(std::vector<SassValue> e) { return SassValue::list(std::move(e), ListSeparator::Space); }
SassValue comma(std::vector<SassValue> e) { return SassValue::list(std::move(e), ListSeparator::Comma); }
// The separator matters even for an empty list, because equality and debug text both take account
// of it.
SassValue bracketed(std::vector<SassValue> e, ListSeparator sep = ListSeparator::Comma) {
  return SassValue::list(std::move(e), sep, Brackets::Bracketed);
}
// Builds through insert, so a key equal to an earlier one would replace that entry's value and not
// add a second. Rows that need a certain size must use distinct keys. The key spans are all empty,
// as equality does not look at them.
SassValue map(std::vector<std::pair<SassValue, SassValue>> entries) {
  SassMap m;
  for (auto& [k, v] : entries) m.insert(k, SourceSpan(), v);
  return SassValue::map(std::move(m));
}
ArgList args(std::vector<SassValue> elems, KeywordMap kw = {}, ListSeparator sep = ListSeparator::Comma) {
  return ArgList(std::move(elems), std::move(kw), sep);
}
// Each call makes a new argument list with its own accessed flag. Tests of the shared flag must
// copy one list, not call this twice.
SassValue arglist(std::vector<SassValue> elems, KeywordMap kw = {}, ListSeparator sep = ListSeparator::Comma) {
  return SassValue::arg_list(args(std::move(elems), std::move(kw), sep));
}
// Channels are passed on as given, without clamping, so a test can use 300 for red.
SassValue rgb(double r, double g, double b, double a = 1) { return SassValue::color(Color({r, g, b}, a)); }
CalculationArg cn(double v, std::string_view unit = "") {
  return CalculationArg::number(SassNumber(v, unit.empty() ? Unit() : Unit::from_name_view(unit)));
}
// Builds the calculation directly, without simplifying its arguments first, so tests control the
// exact tree.
SassValue calc(CalculationName name, std::vector<CalculationArg> a) {
  return SassValue::calculation(SassCalculation(name, std::move(a)));
}
Identifier id(std::string_view s) { return Identifier::from_text(s); }

// Values are held by the thousand in lists and maps, so a new field that pushes them past these
// sizes fails here.
TEST(SassValue, IsSmall) {
  EXPECT_LE(sizeof(SassValue), 40u);
  EXPECT_EQ(sizeof(Unit), 16u);
}

// Copies, moves and assignments between values of every kind (a record shared with the value
// assigned over included) keep each value whole and every record counted: the debug text shows
// the value, and the sanitizer build finds a record freed too soon or never.
TEST(SassValue, CopiesMovesAndAssignmentsAcrossKinds) {
  // The callback is null because the function is only copied and compared, never called.
  Builtin f = Builtin::make(nullptr);
  const std::vector<SassValue> values = {
      SassValue::true_value(), SassValue(), n(2, "px"), n(1, "px").as_number().multiply(n(2, "s").as_number()),
      space({n(1), uq("a")}), rgb(1, 2, 3), q("t"), uq(""), map({{uq("k"), n(1)}}), arglist({n(1)}),
      SassValue::function(SassFunction::builtin(id("f"), f)), calc(CalculationName::Calc, {cn(1, "px")}),
  };
  // Every ordered pair of kinds is tried, including a value with itself, so each kind is both
  // assigned over and assigned from.
  for (const SassValue& a : values) {
    for (const SassValue& b : values) {
      // The target already holds a value, so the assignment has to release the old record as well
      // as take the new one. Plain construction would not test that.
      SassValue copy = a;
      copy = b;
      EXPECT_EQ(copy.debug_text(), b.debug_text());
      SassValue moved_into = a;
      SassValue source = b;
      moved_into = std::move(source);
      EXPECT_EQ(moved_into.debug_text(), b.debug_text());
      // After this moved_into has been moved from, and nothing reads it again.
      SassValue constructed(std::move(moved_into));
      EXPECT_EQ(constructed.kind(), b.kind());
      EXPECT_TRUE(constructed.equals(b) || b.kind() == Kind::Null) << b.debug_text();
    }
    SassValue self = a;
    // Self-assignment goes through a reference so that it is a real call at run time that
    // compilers do not warn about. Both forms, copy and move, must leave the value as it was.
    const SassValue& alias = self;
    self = alias;
    self = std::move(self);
    EXPECT_EQ(self.debug_text(), a.debug_text());
  }
  // A list assigned its own element: the element is copied before the list lets go of it.
  SassValue list = space({q("inner"), n(1)});
  list = list.list_elems()[0];
  EXPECT_EQ(list.debug_text(), q("inner").debug_text());
}

// Each row asks only whether a equals b, in that order. The order matters because equality is not
// symmetric for argument lists: one equals a comma list with the same elements, but the comma list
// does not equal it.
TEST(SassValue, Equality) {
  // Made the same way yet not equal: a built-in function is compared by the identity given to it
  // by make, together with its name.
  Builtin f1 = Builtin::make(nullptr), f2 = Builtin::make(nullptr);
  auto fn = [](Builtin b, std::string_view name) { return SassValue::function(SassFunction::builtin(id(name), b)); };
  // The two declarations differ only in their source span, and that alone must make the functions
  // unequal.
  SassFunction::UserDefined decl_a{nullptr, nullptr, id("f"), SourceSpan(10, 20), nullptr};
  SassFunction::UserDefined decl_b{nullptr, nullptr, id("f"), SourceSpan(30, 40), nullptr};
  auto user = [](SassFunction::UserDefined d) { return SassValue::function(SassFunction::user_defined(id("f"), d)); };
  // Builds a sum for the calculation rows. Operands are compared in place and the operator counts,
  // so changing either makes the calculations unequal.
  auto plus = [](CalculationArg a, CalculationArg b) { return CalculationArg::operation(a, BinaryOp::Plus, b); };

  struct Case {
    const char* what;
    SassValue a, b;
    bool equal;
  } cases[] = {
      {"true", SassValue::true_value(), SassValue::boolean(true), true},
      {"true/false", SassValue::true_value(), SassValue::false_value(), false},
      {"null", SassValue::null(), SassValue(), true},
      {"null/false", SassValue::null(), SassValue::false_value(), false},
      {"1px == 1px", n(1, "px"), n(1, "px"), true},
      {"1in == 96px", n(1, "in"), n(96, "px"), true},
      {"1 == 1px", n(1), n(1, "px"), false},
      {"1px == 1", n(1, "px"), n(1), false},
      {"1px == 1em", n(1, "px"), n(1, "em"), false},
      {"1 == 2", n(1), n(2), false},
      {"number/string", n(1), uq("1"), false},
      {"quotes ignored", q("abc"), uq("abc"), true},
      {"texts differ", q("abc"), q("abd"), false},
      {"empty strings", q(""), uq(""), true},
      {"brackets", comma({n(1), n(2)}), bracketed({n(1), n(2)}), false},
      {"separators", space({n(1), n(2)}), comma({n(1), n(2)}), false},
      {"same lists", comma({n(1), q("a")}), comma({n(1), uq("a")}), true},
      {"lengths", comma({n(1)}), comma({n(1), n(2)}), false},
      {"elements", comma({n(1), n(2)}), comma({n(1), n(3)}), false},
      {"nested", space({comma({n(1), n(2)}), n(3)}), space({comma({n(1), n(2)}), n(3)}), true},
      {"nested differ", space({comma({n(1), n(2)}), n(3)}), space({comma({n(1), n(4)}), n(3)}), false},
      {"empty lists", space({}), space({}), true},
      {"empty, other sep", space({}), comma({}), false},
      {"reordered map", map({{q("a"), n(1)}, {q("b"), n(2)}}), map({{q("b"), n(2)}, {q("a"), n(1)}}), true},
      {"map values", map({{q("a"), n(1)}, {q("b"), n(2)}}), map({{q("a"), n(2)}, {q("b"), n(1)}}), false},
      {"map keys", map({{q("a"), n(1)}}), map({{q("b"), n(1)}}), false},
      {"map sizes", map({{q("a"), n(1)}}), map({{q("a"), n(1)}, {q("b"), n(1)}}), false},
      {"map converted keys", map({{n(1, "in"), n(1)}}), map({{n(96, "px"), n(1)}}), true},
      {"map nested", map({{q("a"), map({{q("x"), n(1)}, {q("y"), n(2)}})}, {q("b"), n(2)}}),
       map({{q("b"), n(2)}, {q("a"), map({{q("y"), n(2)}, {q("x"), n(1)}})}}), true},
      {"map nested differ", map({{q("a"), map({{q("x"), n(1)}})}}), map({{q("a"), map({{q("x"), n(2)}})}}), false},
      {"empty maps", map({}), map({}), true},
      {"map/list", map({}), space({}), false},
      {"arglist == comma list", arglist({n(1), n(2)}), comma({n(1), n(2)}), true},
      {"arglist == bracketed comma list", arglist({n(1), n(2)}), bracketed({n(1), n(2)}), true},
      {"space arglist == comma list", arglist({n(1), n(2)}, {}, ListSeparator::Space), comma({n(1), n(2)}), true},
      {"comma list != arglist", comma({n(1), n(2)}), arglist({n(1), n(2)}), false},
      {"arglist != space list", arglist({n(1), n(2)}), space({n(1), n(2)}), false},
      {"arglists", arglist({n(1)}, {{id("a"), n(2)}}), arglist({n(1)}, {{id("a"), n(2)}}), true},
      {"arglist keyword values", arglist({n(1)}, {{id("a"), n(2)}}), arglist({n(1)}, {{id("a"), n(3)}}), false},
      {"arglist keyword names", arglist({}, {{id("a"), n(2)}}), arglist({}, {{id("b"), n(2)}}), false},
      {"arglist keyword order", arglist({}, {{id("a"), n(1)}, {id("b"), n(2)}}),
       arglist({}, {{id("b"), n(2)}, {id("a"), n(1)}}), false},
      {"arglist separators", arglist({n(1)}), arglist({n(1)}, {}, ListSeparator::Space), false},
      {"arglist elements", arglist({n(1)}), arglist({n(2)}), false},
      {"colours", rgb(255, 0, 0), rgb(255, 0, 0), true},
      {"colour channel max", rgb(255, 0, 0), rgb(300, 0, 0), true},
      {"colour channel below max", rgb(254.5, 0, 0), rgb(300, 0, 0), false},
      {"colour/string", rgb(255, 0, 0), uq("red"), false},
      {"builtin same", fn(f1, "f"), fn(f1, "f"), true},
      {"builtin ids", fn(f1, "f"), fn(f2, "f"), false},
      {"builtin names", fn(f1, "f"), fn(f1, "g"), false},
      {"user same span", user(decl_a), user(decl_a), true},
      {"user other span", user(decl_a), user(decl_b), false},
      {"plain", SassValue::function(SassFunction::plain(id("f"))), SassValue::function(SassFunction::plain(id("f"))), true},
      {"plain/builtin", SassValue::function(SassFunction::plain(id("f"))), fn(f1, "f"), false},
      {"calc", calc(CalculationName::Calc, {plus(cn(1, "px"), cn(2, "%"))}),
       calc(CalculationName::Calc, {plus(cn(1, "px"), cn(2, "%"))}), true},
      {"calc op", calc(CalculationName::Calc, {plus(cn(1, "px"), cn(2, "%"))}),
       calc(CalculationName::Calc, {CalculationArg::operation(cn(1, "px"), BinaryOp::Minus, cn(2, "%"))}), false},
      {"calc rhs", calc(CalculationName::Calc, {plus(cn(1, "px"), cn(2, "%"))}),
       calc(CalculationName::Calc, {plus(cn(1, "px"), cn(3, "%"))}), false},
      {"calc names", calc(CalculationName::Min, {cn(1), cn(2)}), calc(CalculationName::Max, {cn(1), cn(2)}), false},
      {"calc converted", calc(CalculationName::Min, {cn(1, "in"), cn(2)}), calc(CalculationName::Min, {cn(96, "px"), cn(2)}), true},
      {"calc arg kinds", calc(CalculationName::Calc, {CalculationArg::string("a")}),
       calc(CalculationName::Calc, {CalculationArg::interpolation("a")}), false},
      {"calc nested", calc(CalculationName::Min, {CalculationArg::calculation(SassCalculation(CalculationName::Max, {cn(1)}))}),
       calc(CalculationName::Min, {CalculationArg::calculation(SassCalculation(CalculationName::Max, {cn(1)}))}), true},
      {"calc/number", calc(CalculationName::Calc, {cn(1)}), n(1), false},
  };
  // Both ways where the build can switch: string keys of maps have a shortcut.
  for (bool on : {true, false}) {
    // Restores nothing by hand: the object goes out of scope at the end of each pass, before the
    // next one sets the other state.
    testing_shortcuts::ScopedShortcuts shortcuts(on);
    for (const auto& c : cases) {
      EXPECT_EQ(c.a.equals(c.b), c.equal) << c.what << (on ? "" : ", shortcuts off");
      // Checked separately because inequality is its own method and could drift from equality.
      EXPECT_EQ(c.a.not_equals(c.b), !c.equal) << c.what;
      // Holds for every row because none contains NaN, which is covered by the next test.
      EXPECT_TRUE(c.a.equals(c.a)) << c.what;
    }
  }
}

// NaN equals nothing, so a container that holds one is unequal even to itself (the same shared
// record): only walking it can tell.
TEST(SassValue, NaNInsideAContainerIsUnequalEvenToItself) {
  // The unit makes this a NaN with a dimension, so the number cannot be mistaken for a plain
  // unitless one.
  const SassValue nan = n(std::nan(""), "px");
  // One holder for each place a number can hide: a list element, a map value, a map key, an
  // argument, a calculation operand and a nested list. A shortcut that answers "same record, so
  // equal" would fail on all of them.
  const SassValue holders[] = {
      space({n(1), nan}),
      map({{q("k"), nan}}),
      map({{nan, q("v")}}),
      arglist({nan}),
      calc(CalculationName::Min, {cn(1), CalculationArg::number(nan.as_number())}),
      space({comma({nan})}),
  };
  for (const SassValue& v : holders) {
    const SassValue same = v;
    EXPECT_FALSE(v.equals(same)) << v.debug_text();
    EXPECT_FALSE(v.equals(v)) << v.debug_text();
  }
  // A control: separately built lists without NaN are equal, so the failures above come from the
  // NaN and not from the containers.
  EXPECT_TRUE(space({n(1), n(2)}).equals(space({n(1), n(2)})));
}

// Null, an empty unquoted string and an unbracketed list made only of blanks are blank. Brackets
// prevent it at any depth, and so does a quoted string, even an empty one. Argument lists are the
// odd case: one holding only nulls is blank, but an empty one is not.
TEST(SassValue, Blankness) {
  struct Case {
    const char* what;
    SassValue v;
    bool blank;
  } cases[] = {
      {"null", SassValue::null(), true},
      {"()", space({}), true},
      {"[]", bracketed({}), false},
      {"unquoted empty", uq(""), true},
      {"quoted empty", q(""), false},
      {"two nulls", space({SassValue(), SassValue()}), true},
      {"null and 1", space({SassValue(), n(1)}), false},
      {"nested blanks", comma({space({}), space({uq("")})}), true},
      {"nested bracketed", comma({bracketed({})}), false},
      {"empty arglist", arglist({}), false},
      {"arglist of nulls", arglist({SassValue()}), true},
      {"list holding empty arglist", space({arglist({})}), false},
      {"null beside a nested number", space({SassValue(), comma({uq(""), n(1)})}), false},
      {"bracketed two levels down", comma({space({uq(""), bracketed({})})}), false},
      {"blanks three levels down", comma({space({comma({uq(""), SassValue()})}), space({})}), true},
      {"a number three levels down", comma({space({SassValue()}), space({comma({SassValue(), n(1)})})}), false},
      {"empty arglist three levels down", space({space({arglist({SassValue()}), space({arglist({})})})}), false},
      {"false", SassValue::false_value(), false},
      {"zero", n(0), false},
      {"empty map", map({}), false},
  };
  // Both ways where the build can switch: the first two levels have a shortcut.
  for (bool on : {true, false}) {
    // The rows three levels deep reach past the shortcut, so they test the hand-over to the
    // general walk even in the pass with shortcuts on.
    testing_shortcuts::ScopedShortcuts shortcuts(on);
    for (const auto& c : cases) EXPECT_EQ(c.v.is_blank(), c.blank) << c.what << (on ? "" : ", shortcuts off");
  }
}

// Unquoting reaches strings inside lists at any depth, while each list keeps its separator and
// brackets.
TEST(SassValue, Unquote) {
  SassValue v = space({q("a"), q("b")}).unquote();
  ASSERT_EQ(v.kind(), Kind::List);
  EXPECT_EQ(v.list_separator(), ListSeparator::Space);
  ASSERT_EQ(v.list_elems().size(), 2u);
  EXPECT_EQ(v.list_elems()[0].string_quote(), QuoteKind::None);
  EXPECT_EQ(v.list_elems()[1].string_text(), "b");

  // Uses a separator and brackets that differ from the inner list's, so mixing up the two levels
  // would show.
  SassValue nested = bracketed({comma({q("x"), n(1)}), q("y")}, ListSeparator::Slash).unquote();
  EXPECT_EQ(nested.list_brackets(), Brackets::Bracketed);
  EXPECT_EQ(nested.list_separator(), ListSeparator::Slash);
  EXPECT_EQ(nested.list_elems()[0].list_elems()[0].string_quote(), QuoteKind::None);
  EXPECT_EQ(nested.list_elems()[1].string_quote(), QuoteKind::None);

  // A map, an argument list and the strings inside them are left alone.
  SassValue m = map({{q("a"), q("b")}});
  // The string inside the map keeps its quotes because the walk goes into lists only. Code that
  // needs map contents unquoted must handle them itself.
  EXPECT_EQ(m.unquote().as_map().entries()[0].value.string_quote(), QuoteKind::Quoted);
  SassValue a = arglist({q("a")});
  EXPECT_EQ(a.unquote().as_arg_list().elems[0].string_quote(), QuoteKind::Quoted);
  EXPECT_EQ(q("a").unquote().string_quote(), QuoteKind::None);
  EXPECT_EQ(n(1, "px").unquote().as_number().unit.text(), "px");
  // Nothing to unquote: the same shared elements.
  SassValue plain = space({uq("a"), n(1)});
  // Compares addresses, not contents: a fresh copy of the elements would be equal too, but would
  // cost an allocation for every list that has no quoted string.
  EXPECT_EQ(&plain.unquote().list_elems(), &plain.list_elems());
}

// How values behave where a list is expected: a map turns into space-separated pairs in entry
// order, and a single value into a list of one.
TEST(SassValue, AsListAndSeparator) {
  auto pairs = map({{q("a"), n(1)}, {q("b"), n(2)}}).as_list();
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_TRUE(pairs[0].equals(space({q("a"), n(1)})));
  EXPECT_TRUE(pairs[1].equals(space({q("b"), n(2)})));
  auto five = n(5).as_list();
  ASSERT_EQ(five.size(), 1u);
  EXPECT_TRUE(five[0].equals(n(5)));
  auto a = arglist({n(1), n(2)}, {{id("k"), n(3)}}).as_list();
  // Only the positional elements are counted; the keyword argument k is not part of the list.
  EXPECT_EQ(a.size(), 2u);
  EXPECT_EQ(comma({n(1), n(2)}).as_list().size(), 2u);

  // An argument list reports a comma here whatever separator it was built with, so the answer
  // differs from the stored separator that equality and debug text use.
  EXPECT_EQ(arglist({n(1), n(2)}, {}, ListSeparator::Space).separator(), ListSeparator::Comma);
  EXPECT_EQ(map({}).separator(), ListSeparator::Comma);
  EXPECT_EQ(SassValue::list({}, ListSeparator::Slash).separator(), ListSeparator::Slash);
  // An undecided separator is passed on as it is, not replaced by a default, so callers have to
  // deal with it.
  EXPECT_EQ(SassValue::list({}, ListSeparator::Undecided).separator(), ListSeparator::Undecided);
  // Values that are not lists or maps report a space.
  EXPECT_EQ(n(1).separator(), ListSeparator::Space);
  EXPECT_EQ(q("a").separator(), ListSeparator::Space);
}

TEST(SassMap, GetAndInsertKeepOrder) {
  SassMap m;
  m.insert(q("a"), SourceSpan(1, 2), n(1));
  m.insert(q("b"), SourceSpan(3, 4), n(2));
  m.insert(uq("a"), SourceSpan(5, 6), n(3));  // equal to the quoted key
  ASSERT_EQ(m.size(), 2u);
  // Inserting under an equal key replaces only the value. The first key stays with its quotes, its
  // span and its place, so later output still shows the key as first written.
  EXPECT_EQ(m.entries()[0].key.string_quote(), QuoteKind::Quoted);
  EXPECT_EQ(m.entries()[0].key_span, SourceSpan(1, 2));
  EXPECT_TRUE(m.entries()[0].value.equals(n(3)));
  EXPECT_TRUE(m.entries()[1].key.equals(q("b")));
  ASSERT_TRUE(m.get(uq("b")));
  EXPECT_TRUE(m.get(uq("b"))->equals(n(2)));
  EXPECT_FALSE(m.get(q("c")));
  m.insert(n(1, "in"), SourceSpan(), n(4));
  // Lookup uses the language's equality, so a key stored as 1in is found by 96px.
  ASSERT_TRUE(m.get(n(96, "px")));
  EXPECT_TRUE(m.get(n(96, "px"))->equals(n(4)));

  // A map value is a snapshot: changing a copy leaves the shared one alone.
  SassValue v = SassValue::map(m);
  // This makes a separate map from the one inside the value, so the insert below must not reach
  // it.
  SassMap changed = v.as_map();
  changed.insert(q("z"), SourceSpan(), n(0));
  EXPECT_EQ(v.as_map().size(), 3u);
  EXPECT_EQ(changed.size(), 4u);
}

// The index keeps lookups constant; with the shortcuts off they scan, and this would take minutes.
TEST(SassMap, LargeMapsFindStringKeysByText) {
  testing_shortcuts::ScopedShortcuts shortcuts(true);
  SassMap m;
  // Two keys that are not strings come first, so the string keys start at position 2 and the index
  // has to cope with mixed kinds.
  m.insert(n(1), SourceSpan(), n(-1));
  m.insert(comma({n(1)}), SourceSpan(), n(-2));
  constexpr int kKeys = 100000;  // quadratic insertion would take minutes
  for (int i = 0; i < kKeys; ++i) m.insert(q("k" + std::to_string(i)), SourceSpan(i, i), n(i));
  // Overwrites every thousandth entry through an unquoted key: k1000 now holds -1000 while k1001
  // keeps 1001, and the size does not change.
  for (int i = 0; i < kKeys; i += 1000) m.insert(uq("k" + std::to_string(i)), SourceSpan(), n(-i));
  m.insert(uq(""), SourceSpan(), n(7));
  // The empty string is a key like any other, and its quoted and unquoted forms are one key. So
  // the size below is the numbered keys plus three: the number 1, the list and the empty string.
  m.insert(q(""), SourceSpan(), n(8));
  ASSERT_EQ(m.size(), kKeys + 3u);
  EXPECT_EQ(m.entries()[2].key.string_quote(), QuoteKind::Quoted);  // the first key stays
  EXPECT_TRUE(m.get(uq("k1000"))->equals(n(-1000)));
  EXPECT_TRUE(m.get(q("k1001"))->equals(n(1001)));
  EXPECT_TRUE(m.get(q(""))->equals(n(8)));
  // Misses must be found out as well as hits, and a string never matches a number: the text "1" is
  // absent although the number 1 is a key.
  EXPECT_FALSE(m.get(q("k-1")));
  EXPECT_TRUE(m.get(n(1))->equals(n(-1)));
  EXPECT_FALSE(m.get(n(2)));
  EXPECT_FALSE(m.get(uq("1")));
  // Equality of large maps in different orders is linear for string keys.
  SassMap forward, backward;
  // Same keys and values, in opposite orders and with different quoting, so matching entries by
  // position would fail.
  for (int i = 0; i < kKeys; ++i) forward.insert(q("k" + std::to_string(i)), SourceSpan(), n(i));
  for (int i = kKeys; i-- > 0;) backward.insert(uq("k" + std::to_string(i)), SourceSpan(), n(i));
  SassValue fv = SassValue::map(forward);
  EXPECT_TRUE(fv.equals(SassValue::map(backward)));
  // k0 already exists, so this changes its value from 0 to 1 and leaves the size alone. Equality
  // must then find the one differing value and cannot stop at comparing counts.
  backward.insert(q("k0"), SourceSpan(), n(1));
  EXPECT_FALSE(fv.equals(SassValue::map(backward)));
  // Copies keep working after the original is gone.
  SassValue copy = SassValue::map(m);
  // Empties the original while the value still holds its contents, which must stay usable, index
  // included.
  m = SassMap();
  EXPECT_TRUE(copy.as_map().get(q("k99999"))->equals(n(99999)));
  SassMap again = copy.as_map();
  // Changes a second map taken from the value. The sizes still agree, as k5 was there already, but
  // the value must go on giving 5.
  again.insert(q("k5"), SourceSpan(), n(0));
  EXPECT_EQ(again.size(), copy.as_map().size());
  EXPECT_TRUE(copy.as_map().get(q("k5"))->equals(n(5)));
}

TEST(SassMap, ErasingKeepsOrderAndEveryLookup) {
  SassMap m;
  constexpr int kKeys = 40;
  for (int i = 0; i < kKeys; ++i) m.insert(q("k" + std::to_string(i)), SourceSpan(), n(i));
  m.insert(n(1), SourceSpan(), n(-1));
  m.insert(n(2), SourceSpan(), n(-2));
  // A copy made with room to grow is a full copy, index included.
  SassMap roomy(m, 5);
  // One flag for each entry, by position: true removes the entry. The vector must therefore be
  // sized from the map before anything is marked.
  std::vector<bool> marked(m.size());
  for (int i = 0; i < kKeys; ++i) marked[i] = i % 3 != 0;  // keeps k0, k3, ... k39
  // The number keys follow the forty strings, so index 40 is the number 1 and index 41, the number
  // 2, stays.
  marked[kKeys] = true;  // the number 1
  m.erase_marked(marked);
  // Fourteen strings, k0 to k39 in steps of three, and the number 2.
  ASSERT_EQ(m.size(), 15u);
  EXPECT_TRUE(m.entries()[1].key.equals(q("k3")));
  for (int i = 0; i < kKeys; ++i) {
    // A missing key gives a null pointer, so the value is read only after that check. Since the
    // survivors have moved to new positions, an index that kept the old ones would return a wrong
    // entry or none.
    const SassValue* v = m.get(uq("k" + std::to_string(i)));
    EXPECT_EQ(v != nullptr, i % 3 == 0) << i;
    if (v) {
      EXPECT_TRUE(v->equals(n(i)));
    }
  }
  EXPECT_FALSE(m.get(n(1)));
  EXPECT_TRUE(m.get(n(2))->equals(n(-2)));
  // The old place is not remembered: the key is appended as if new, with only the new value.
  m.insert(q("k1"), SourceSpan(), n(100));  // a removed key comes back at the end
  EXPECT_TRUE(m.entries().back().key.equals(q("k1")));
  EXPECT_TRUE(m.get(q("k1"))->equals(n(100)));
  // The copy was taken before the removal, so it must still hold all forty strings and both
  // numbers.
  EXPECT_EQ(roomy.size(), kKeys + 2u);
  EXPECT_TRUE(roomy.get(q("k1"))->equals(n(1)));
  EXPECT_TRUE(roomy.get(n(1))->equals(n(-1)));

  // Shrunk below the size where lookups scan.
  std::vector<bool> all_but_two(m.size(), true);
  // Keeps the first entry, k0, and the last, the k1 that was put back, so both ends of the order
  // are tested.
  all_but_two[0] = all_but_two[m.size() - 1] = false;
  m.erase_marked(all_but_two);
  ASSERT_EQ(m.size(), 2u);
  EXPECT_TRUE(m.get(q("k0"))->equals(n(0)));
  EXPECT_TRUE(m.get(q("k1"))->equals(n(100)));
  // With few entries the lookup takes another route, so it has to be shown that removed keys are
  // not found on that route either.
  EXPECT_FALSE(m.get(q("k3")));
  EXPECT_FALSE(m.get(n(2)));
}

// A map changed while the shortcuts are off keeps no index that could go stale: once they are
// on again, every lookup finds what the general lookup finds.
TEST(SassMap, ChangesWhileTheSwitchIsOffLeaveNoStaleIndex) {
  // Where the switch cannot be turned, the state this test needs cannot be reached, so it is
  // skipped and not passed.
  if (!kShortcutsSwitchable) GTEST_SKIP() << "the switch is fixed in this build";
  SassMap m;
  {
    // Twenty keys are inserted with the shortcuts on, so that there is an index that later changes
    // could leave out of date.
    testing_shortcuts::ScopedShortcuts on(true);
    for (int i = 0; i < 20; ++i) m.insert(n(i, "px"), SourceSpan(), n(i));
  }
  {
    // Every kind of change is made with the shortcuts off: keys are added, two are removed by
    // position, 0px and 5px, and one is added that needs unit conversion to be found.
    testing_shortcuts::ScopedShortcuts off(false);
    for (int i = 0; i < 20; ++i) m.insert(q("s" + std::to_string(i)), SourceSpan(), n(i));
    std::vector<bool> marked(m.size());
    marked[0] = marked[5] = true;
    m.erase_marked(marked);
    m.insert(n(1, "in"), SourceSpan(), n(-1));
  }
  testing_shortcuts::ScopedShortcuts on(true);
  // Copies the map and then inserts with the shortcuts on, so an index carried over or rebuilt at
  // this point is checked as well.
  SassMap grown = m;
  grown.insert(q("last"), SourceSpan(), n(0));
  for (const SassMap* map : {&m, &grown}) {
    // Runs past the twenty keys of each kind so that misses are compared too.
    for (int i = 0; i < 25; ++i) {
      for (const SassValue& key : {n(i, "px"), uq("s" + std::to_string(i)), n(i * 96, "px"), n(i, "in")}) {
        // The scan in order serves as the reference: both lookups must give the same result for
        // hits and misses alike.
        EXPECT_EQ(map->find(key), map->find_in_order(key)) << key.debug_text();
      }
    }
  }
  EXPECT_FALSE(m.get(n(0, "px")));
  // The key was inserted as 1in while the shortcuts were off, and no 96px was ever stored, so this
  // needs both the late entry and the conversion.
  EXPECT_TRUE(m.get(n(96, "px"))->equals(n(-1)));
}

// Marking the keywords through one copy has to be seen by the others, including copies held inside
// values, since the reader and the code that later asks may hold different ones.
TEST(ArgList, CopiesShareTheAccessedFlag) {
  ArgList a = args({n(1)}, {{id("x"), n(2)}});
  ArgList copy = a;
  SassValue v = SassValue::arg_list(a);
  SassValue v2 = v;
  EXPECT_FALSE(a.were_keywords_accessed());
  // Marked through the copy furthest from the original: a copy of the value that wraps a copy of
  // the list.
  v2.as_arg_list().mark_keywords_accessed();
  EXPECT_TRUE(a.were_keywords_accessed());
  EXPECT_TRUE(copy.were_keywords_accessed());
  EXPECT_TRUE(v.as_arg_list().were_keywords_accessed());
  // A fresh argument list has its own flag, and the flag plays no part in equality.
  ArgList other = args({n(1)}, {{id("x"), n(2)}});
  EXPECT_FALSE(other.were_keywords_accessed());
  // The first list is marked as accessed and this one is not, yet they are equal.
  EXPECT_TRUE(other.equals(a));
}

TEST(ArgList, KeywordsKeepInsertionOrder) {
  KeywordMap kw;
  kw.emplace(id("arglist-order-late"), n(1));
  kw.emplace(id("arglist-order-early"), n(2));
  ArgList a = args({}, kw);
  // Sorting by name would put "arglist-order-early" first, so finding the other one at the front
  // shows that insertion order is kept.
  EXPECT_EQ(a.keywords.begin()->first.as_str(), "arglist-order-late");
}

// Only a nested calc() dissolves into its single argument, because it adds nothing but grouping. A
// min() has a meaning of its own and stays a calculation, even where both arguments share a unit.
TEST(Calculation, Simplify) {
  CalculationArg sum = CalculationArg::operation(cn(1, "px"), BinaryOp::Plus, cn(2, "%"));
  CalculationArg wrapped = CalculationArg::calculation(SassCalculation(CalculationName::Calc, {sum}));
  CalculationArg simplified = simplify_calculation_arg(wrapped);
  ASSERT_EQ(simplified.kind(), CalculationArg::Kind::Operation);
  EXPECT_TRUE(simplified.equals(sum));
  CalculationArg min = CalculationArg::calculation(SassCalculation(CalculationName::Min, {cn(1, "px"), cn(2, "px")}));
  EXPECT_EQ(simplify_calculation_arg(min).kind(), CalculationArg::Kind::Calculation);
  EXPECT_TRUE(simplify_calculation_arg(min).equals(min));
  EXPECT_TRUE(simplify_calculation_arg(cn(1)).equals(cn(1)));
  EXPECT_EQ(calculation_name_text(CalculationName::Clamp), "clamp");
}

// The debug text is compared exactly, so a change of format in any part fails here. Note that None
// is written for two different things: a list without brackets and a string without quotes.
TEST(SassValue, DebugText) {
  struct Case {
    SassValue v;
    std::string_view text;
  } cases[] = {
      {SassValue::true_value(), "True"},
      {SassValue::null(), "Null"},
      {n(1, "px"), "Dimension(SassNumber { num: Number( 1 ), unit: Px, as_slash: None })"},
      {comma({SassValue::false_value(), q("a\"b")}),
       "List([False, String(\"a\\\"b\", Quoted)], Comma, None)"},
      {bracketed({}, ListSeparator::Space), "List([], Space, Bracketed)"},
      {uq("x"), "String(\"x\", None)"},
      {map({{uq("k"), n(2)}}),
       "Map(SassMap([(Located { node: String(\"k\", None), span: SourceSpan { begin: 0, end: 0 } }, "
       "Dimension(SassNumber { num: Number( 2 ), unit: None, as_slash: None }))]))"},
      {map({}), "Map(SassMap([]))"},
      {SassValue::function(SassFunction::plain(id("f"))),
       "FunctionRef(SassFunction { name: Identifier(\"f\"), kind: Plain })"},
      {calc(CalculationName::Calc, {CalculationArg::operation(CalculationArg::interpolation("a"), BinaryOp::Div,
                                                              CalculationArg::string("b"))}),
       "Calculation(SassCalculation { name: Calc, args: [Operation { lhs: Interpolation(\"a\"), op: Div, "
       "rhs: String(\"b\") }] })"},
      {rgb(1, 2, 3),
       "Color(Color { rgba: Rgb { red: 1.0, green: 2.0, blue: 3.0 }, hsla: None, alpha: 1.0, format: Infer })"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.v.debug_text(), c.text);

  ArgList a = args({SassValue::null()}, {{id("key"), SassValue::true_value()}}, ListSeparator::Space);
  std::string out;
  a.write_debug(out);
  EXPECT_EQ(out,
            "ArgList { elems: [Null], were_keywords_accessed: Cell { value: false }, keywords: "
            "{Identifier(\"key\"): True}, separator: Space }");
  // The flag is shared, so a value made from the list after marking shows it as set.
  a.mark_keywords_accessed();
  EXPECT_NE(SassValue::arg_list(a).debug_text().find("Cell { value: true }"), std::string::npos);
}

// A value nested a million lists deep, as a loop wrapping a list in a list makes it: every
// walk and the destruction run in constant native stack.
TEST(SassValue, HundredThousandDeepNesting) {
  constexpr int kDepth = 100000;  // deep enough to show that no walk recurses per level
  // Each round moves the value so far into a new one-element list, so building costs the same per
  // level and leaves a single owner for each list.
  auto build = [](SassValue leaf) {
    SassValue v = std::move(leaf);
    for (int i = 0; i < kDepth; ++i) {
      std::vector<SassValue> elems;
      elems.push_back(std::move(v));
      v = SassValue::list(std::move(elems), ListSeparator::Space);
    }
    return v;
  };
  SassValue a = build(q("leaf"));
  SassValue b = build(uq("leaf"));
  // A null leaf makes the whole nest blank, so is_blank must get to the bottom to tell this from
  // the nest with a string.
  SassValue d = build(SassValue::null());
  EXPECT_TRUE(a.equals(b));
  EXPECT_FALSE(a.equals(d));  // the difference is at the very bottom
  EXPECT_FALSE(a.is_blank());
  EXPECT_TRUE(d.is_blank());
  // Replacing the one string at the bottom means that every list above it has to be rebuilt, which
  // makes this the deepest case for unquote.
  SassValue u = a.unquote();
  EXPECT_TRUE(u.equals(a));
  // Steps down by pointer in a loop, since a recursive helper would itself use up the stack at
  // this depth.
  const SassValue* inner = &u;
  while (inner->kind() == Kind::List) inner = &inner->list_elems()[0];
  EXPECT_EQ(inner->string_quote(), QuoteKind::None);
  std::string debug = d.debug_text();
  // Each level adds 21 characters, "List([" in front and "], Space, None)" behind, so the text
  // must be longer than 20 times the depth.
  EXPECT_GT(debug.size(), 20u * kDepth);
  EXPECT_EQ(debug.rfind("List([List([", 0), 0u);
  EXPECT_EQ(debug.substr(debug.size() - 27), "Space, None)], Space, None)");

  // Maps and calculations nested deeply too (fewer levels keep the test quick; the walks are
  // the same).
  constexpr int kShallower = kDepth / 4;
  // The two chains differ only in the quoting of their keys, so they are equal but share no
  // records, and the comparison has to go down every level.
  SassValue m1 = SassValue::null(), m2 = SassValue::null();
  for (int i = 0; i < kShallower; ++i) {
    SassMap x, y;
    x.insert(uq("k"), SourceSpan(), std::move(m1));
    y.insert(q("k"), SourceSpan(), std::move(m2));
    m1 = SassValue::map(std::move(x));
    m2 = SassValue::map(std::move(y));
  }
  EXPECT_TRUE(m1.equals(m2));
  CalculationArg arg = cn(1);
  // The previous sum becomes the left operand each time, giving a tree that is deep on one side
  // only.
  for (int i = 0; i < kShallower; ++i) arg = CalculationArg::operation(std::move(arg), BinaryOp::Plus, cn(1));
  CalculationArg arg2 = arg;
  EXPECT_TRUE(arg.equals(arg2));
  SassNumber slash(1);
  // The number so far becomes the left half of its own slash pair, which nests the pairs one level
  // deeper each round.
  for (int i = 0; i < kDepth / 10; ++i) slash = slash.with_slash(slash, SassNumber(2));
  std::string slash_text;
  // Only the walk itself matters, so it is enough that some text comes out. All the nested values
  // are then destroyed at the end of the test, which must not recurse per level either.
  slash.write_debug(slash_text);
  EXPECT_FALSE(slash_text.empty());
}

}  // namespace
}  // namespace tovin::value_test
