/*
 * Runs selector text through parse_selector_from_string and checks the result in three ways: by
 * writing the list out again, by looking into the parsed nodes, and by matching the message and
 * offsets of a failure. Small helpers carry the data: parse hands back the raw Result, parsed
 * unwraps it into a list, written turns that list into text, and only_simple digs out a lone
 * simple selector. These helpers record a failure without ending the test, so a loop over a table
 * can go on. Source spans begin at kBase, and the expected error offsets are counted from there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "error/sass_error.h"
#include "selector/selector_parser.h"
#include "support/text_at_offset_support.h"
#include "value/sass_value.h"

namespace tovin::selector_parser_test {
namespace {

using test::expect_failure;
using test::Failure;
using test::kBase;
using test::trace;

// The length is in bytes, so the byte at index n of the text sits at kBase + n in the source.
SourceSpan span_of(std::string_view text) { return {kBase, kBase + static_cast<uint32_t>(text.size())}; }

// Returns the Result unopened so that error tests can inspect it. Both flags default to true; a
// test passes them only to forbid "&" or "%".
Result<SelectorList> parse(std::string_view text, bool allows_parent = true, bool allows_placeholder = true) {
  return parse_selector_from_string(text, allows_parent, allows_placeholder, span_of(text));
}

// A failed parse gives an empty list, so a caller that indexes components must check the size
// first or use input known to parse. The message operands, error() among them, are evaluated only
// when the expectation fails.
SelectorList parsed(std::string_view text) {
  Result<SelectorList> r = parse(text);
  EXPECT_TRUE(r.ok()) << trace(text) << ": " << r.error().text();
  return r.ok() ? std::move(r).take_value() : SelectorList{};
}

std::string written(std::string_view text) {
  SelectorList list = parsed(text);
  std::string out;
  Status s = list.write(out);
  EXPECT_TRUE(s.ok()) << s.error().text();
  return out;
}

// Returns a copy, which stays valid after a temporary list passed in has died. The size checks run
// from the outside in, and || stops at the first mismatch, so no index is used before its vector
// is known to hold one item.
SimpleSelector only_simple(const SelectorList& list) {
  const SimpleSelector none = ClassSelector{};
  if (list.components.size() != 1 || list.components[0].components.size() != 1 ||
      list.components[0].components[0].compound().size() != 1) {
    ADD_FAILURE() << "not a single simple selector";
    return none;
  }
  return list.components[0].components[0].compound().components()[0];
}

// The expected text is the normal form, not the input: empty items between commas vanish,
// combinators get one space on either side, and comments between selectors are dropped. Rows whose
// two strings are equal pin down text that must survive unchanged.
TEST(SelectorParser, ReadsAndWritesBack) {
  struct Case {
    const char* input;
    const char* expected;
  };
  // Some rows need a second look. "\6e" is the escape for "n", so ":nth-child(\6e)" reads as plain
  // n. In a raw argument a run of spaces shrinks to one, but a line break keeps the indentation
  // after it, and two line breaks in a row become one. An attribute value loses its quotes when it
  // can stand bare: 'x' becomes x, while "b c" and "-b" stay quoted. A backslash before a line
  // break inside a string joins the lines, giving xy.
  const Case cases[] = {
      {"a", "a"},
      {"a,,b", "a, b"},
      {"a,", "a"},
      {"a , b ,", "a, b"},
      {"a > > b", "a > > b"},
      {"> a", "> a"},
      {"a >", "a >"},
      {"a+b~c>d", "a + b ~ c > d"},
      {"a /* x */ b // y", "a b"},
      {"div.a#b:hover::before", "div.a#b:hover::before"},
      {"*|a, |a, ns|a, ns|*, *|*, |*, *", "*|a, |a, ns|a, ns|*, *|*, |*, *"},
      {"-x, --y, \\31 a", "-x, --y, \\31 a"},
      // An+B, normalised.
      {":nth-child( 2N + 1 )", ":nth-child(2n+1)"},
      {":nth-child(ODD)", ":nth-child(odd)"},
      {":nth-last-child(Even)", ":nth-last-child(even)"},
      {":nth-child(-n+ 3)", ":nth-child(-n+3)"},
      {":nth-child(+5)", ":nth-child(+5)"},
      {":nth-child(n)", ":nth-child(n)"},
      {":nth-child(\\6e)", ":nth-child(n)"},
      {":nth-child(3 of .a)", ":nth-child(3 of .a)"},
      {":nth-child(2n+1 of .a, #b )", ":nth-child(2n+1 of .a, #b)"},
      {":-moz-nth-child(2n of a)", ":-moz-nth-child(2n of a)"},
      // Selector arguments.
      {":not( .a , .b )", ":not(.a, .b)"},
      {"::slotted( .a )", "::slotted(.a)"},
      {":-webkit-any(.a)", ":-webkit-any(.a)"},
      {":is(.a:not(.b > .c))", ":is(.a:not(.b > .c))"},
      {":host", ":host"},
      {":NOT(.a)", ":NOT(.a)"},  // the tables are case-sensitive: a raw argument
      // Raw arguments.
      {"::before(x )", "::before(x )"},
      {":lang(en )", ":lang(en)"},
      {":foo(a   b)", ":foo(a b)"},
      {":foo(a\n   b)", ":foo(a\n   b)"},
      {":foo(a\n\nb)", ":foo(a\nb)"},
      {":foo((a) [b; c] {d})", ":foo((a) [b; c] {d})"},
      {":foo('x\\'' \"y\")", ":foo('x\\'' \"y\")"},
      {":foo(a/* c */b)", ":foo(a/* c */b)"},
      {":foo(url( x.png ))", ":foo(url(x.png))"},
      {":foo(URL(a\\)b))", ":foo(url(a\\)b))"},
      {":foo(url(x y))", ":foo(url(x y))"},
      {":foo(url('x'))", ":foo(url('x'))"},
      {":foo(url(x /* c */ ))", ":foo(url(x /* c */ ))"},
      {":foo(url(/* c */x))", ":foo(url(x))"},
      {":foo(under)", ":foo(under)"},
      {":foo(\\31 x -1 #a)", ":foo(\\31 x -1 #a)"},
      // Attributes.
      {"[a]", "[a]"},
      {"[ a ]", "[a]"},
      {"[a|=b]", "[a|=b]"},
      {"[ns|a=b]", "[ns|a=b]"},
      {"[*|a^=b]", "[*|a^=b]"},
      {"[a = 'x' i ]", "[a=x i]"},
      {"[a~=b][c$=d][e*=f]", "[a~=b][c$=d][e*=f]"},
      {"[a='b c']", "[a=\"b c\"]"},
      {"[a=\"-b\"]", "[a=\"-b\"]"},
      {"[a='x\\\ny']", "[a=xy]"},
  };
  for (const Case& c : cases) EXPECT_EQ(written(c.input), c.expected) << trace(c.input);
}

// A selector's line_break is set when a line break lies between the previous selector and itself,
// even inside a comment or around an empty item: in "a,\n,b, c" the flag lands on b. A break
// before the first selector does not count.
TEST(SelectorParser, LineBreaksAfterCommas) {
  struct Case {
    const char* input;
    std::vector<bool> line_breaks;
  };
  const Case cases[] = {
      {"a, b", {false, false}},
      {"a,\nb", {false, true}},
      {"a,\r\nb", {false, true}},
      {"a, /* x\n */ b", {false, true}},
      {"a,\n,b, c", {false, true, false}},
      {"\na", {false}},
  };
  // The vectors are compared whole, so a wrong number of selectors fails as well as a wrong flag.
  for (const Case& c : cases) {
    SelectorList list = parsed(c.input);
    std::vector<bool> breaks;
    for (const ComplexSelector& complex : list.components) breaks.push_back(complex.line_break);
    EXPECT_EQ(breaks, c.line_breaks) << trace(c.input);
  }
  // The flag must survive writing: it turns the usual ", " into ",\n".
  std::string out;
  ASSERT_TRUE(parsed("a,\nb").write(out).ok());
  EXPECT_EQ(out, "a,\nb");
}

TEST(SelectorParser, PseudoKinds) {
  struct Case {
    const char* input;
    // is_syntactic_class records the single colon as written; is_class records how the selector is
    // treated. They differ for old pseudo-elements such as ":before", which are written like a
    // class but are not one.
    bool is_class, is_syntactic_class;
  };
  // The old names match in any letter case and even with an argument, as in ":after(x)". A vendor
  // prefix is not stripped first, so ":-moz-before" remains a class.
  const Case cases[] = {
      {":hover", true, true},           {"::hover", false, false},     {":before", false, true},
      {":BEFORE", false, true},         {":First-Letter", false, true}, {":-moz-before", true, true},
      {"::slotted(a)", false, false},   {":after(x)", false, true},
  };
  for (const Case& c : cases) {
    // The copy is held in a variable because if_pseudo gives a pointer, which is used over the
    // next lines.
    SimpleSelector simple = only_simple(parsed(c.input));
    const Pseudo* pseudo = simple.if_pseudo();
    ASSERT_NE(pseudo, nullptr) << c.input;
    EXPECT_EQ(pseudo->is_class, c.is_class) << c.input;
    EXPECT_EQ(pseudo->is_syntactic_class, c.is_syntactic_class) << c.input;
  }
  // Equality looks past the number of colons when both forms mean the same pseudo-element, and
  // past quotes around an attribute value. The kind of pseudo and the attribute modifier still
  // count.
  EXPECT_TRUE(parsed(":before").equals(parsed("::before")));
  EXPECT_FALSE(parsed(":hover").equals(parsed("::hover")));
  EXPECT_TRUE(parsed("[a=b]").equals(parsed("[a='b']")));
  EXPECT_FALSE(parsed("[a=b i]").equals(parsed("[a=b]")));

  // "3 of .a" is stored in two parts: the argument keeps "3 of", including the keyword, and the
  // list after it becomes the nested selector.
  SimpleSelector nth_simple = only_simple(parsed(":nth-child(3 of .a)"));
  const Pseudo& nth = nth_simple.as_pseudo();
  ASSERT_NE(nth.argument(), nullptr);
  EXPECT_EQ(*nth.argument(), "3 of");
  ASSERT_TRUE(nth.has_selector());
  EXPECT_EQ(nth.selector()->components.size(), 1u);
  // Every list and pseudo carries the span of the whole text.
  std::string text = ":not(.a)";
  SimpleSelector not_simple = only_simple(parsed(text));
  const Pseudo& not_pseudo = not_simple.as_pseudo();
  EXPECT_EQ(not_pseudo.span, span_of(text));
  EXPECT_EQ(not_pseudo.selector()->span, span_of(text));
}

// Text joined directly to "&" becomes its suffix, with the hyphen or escape kept as written. A "."
// starts a new simple selector instead, so "&.b" is one compound with two parts.
TEST(SelectorParser, ParentAndPlaceholderSelectors) {
  EXPECT_EQ(only_simple(parsed("&")).as_parent().suffix, std::nullopt);
  EXPECT_EQ(only_simple(parsed("&-suffix")).as_parent().suffix->as_str(), "-suffix");
  EXPECT_EQ(only_simple(parsed("&\\.x")).as_parent().suffix->as_str(), "\\.x");

  SelectorList compound = parsed("&.b");
  ASSERT_EQ(compound.components[0].components.size(), 1u);
  const auto& simples = compound.components[0].components[0].compound().components();
  ASSERT_EQ(simples.size(), 2u);
  EXPECT_EQ(simples[0].kind(), SimpleSelector::Kind::Parent);
  EXPECT_EQ(simples[1].kind(), SimpleSelector::Kind::Class);

  // "&" has to come first in its compound, not in the whole selector, so it may follow a
  // descendant space.
  SelectorList descendant = parsed("a &b");
  ASSERT_EQ(descendant.components[0].components.size(), 2u);
  EXPECT_EQ(descendant.components[0].components[1].compound().components()[0].as_parent().suffix->as_str(), "b");

  // The stored name leaves out the "%".
  EXPECT_EQ(only_simple(parsed("%p")).as_placeholder().name.as_str(), "p");
}

TEST(SelectorParser, Errors) {
  struct Case {
    std::string input;
    Failure failure;
    // Rows that leave these out allow both. One trailing false forbids parents; "true, false"
    // forbids placeholders only.
    bool allows_parent = true, allows_placeholder = true;
  };
  // A marker value, swapped for the input's length in the loop below, because a row cannot refer
  // to its own input.
  const uint32_t all = ~0u;  // the whole text
  // Offsets are a half-open byte range. When input runs out, many rows point at the last
  // character: "[a" is two bytes long and reports 1 to 2. A wrong keyword covers the part that
  // matched: in ":nth-child(evenx)" the word "even" fills bytes 11 to 15. In ":nth-child(2n+1of
  // .a)" the "o" at byte 15 fails because "of" needs space before it. ":is(&)" shows that a ban on
  // parents reaches nested lists.
  std::vector<Case> cases = {
      {",a", {"expected selector.", 0, all}},
      {"", {"expected selector.", 0, all}},
      {"a b)", {"expected selector.", 0, all}},
      {"a&b", {"\"&\" may only used at the beginning of a compound selector.", 0, all}},
      {".a&", {"\"&\" may only used at the beginning of a compound selector.", 0, all}},
      {"&", {"Parent selectors aren't allowed here.", 0, all}, false},
      {":is(&)", {"Parent selectors aren't allowed here.", 0, all}, false},
      {"%p", {"Placeholder selectors aren't allowed here.", 0, all}, true, false},
      {":nth-child(2n+1of .a)", {"expected \")\".", 15, 16}},
      {":nth-child(", {"expected more input.", 0, all}},
      {":nth-child(2n+)", {"Expected a number.", 0, all}},
      {":nth-child(x)", {"Expected \"n\".", 11, 12}},
      {":nth-child(evenx)", {"Expected \"even\".", 11, 15}},
      {":nth-child(oddly)", {"Expected \"odd\".", 11, 14}},
      {":nth-child(2n od .a)", {"Expected \"of\".", 14, 15}},
      {":nth-child(2n of)", {"expected selector.", 0, all}},
      {":nth-child(2n", {"expected \")\".", 12, 13}},
      {"[a", {"expected more input.", 1, 2}},
      {"[a|", {"expected more input.", 2, 3}},
      {"[*a]", {"expected \"|\".", 2, 3}},
      {"[|a]", {"Expected identifier.", 1, 2}},
      {"[", {"expected more input.", 0, 1}},
      {"[a=", {"expected more input.", 2, 3}},
      {"[a ", {"expected more input.", 2, 3}},
      {"[a=b 1]", {"expected \"]\".", 5, 6}},
      {"[a#b]", {"Expected \"]\".", 3, 4}},
      {"[a^b]", {"expected \"=\".", 3, 4}},
      {"[a='b]", {"Expected '.", 5, 6}},
      {"[a=\"b\nc\"]", {"Expected \".", 5, 6}},
      {":foo(a]", {"expected \")\".", 6, 7}},
      {":foo((a]", {"expected \")\".", 7, 8}},
      {":foo((a", {"expected \")\".", 6, 7}},
      {":foo(#{a})", {"Expected identifier.", 5, 6}},
      {":foo('a", {"Expected '.", 6, 7}},
      {":foo(a/* b", {"expected more input.", 9, 10}},
      {"a, /* x", {"expected more input.", 6, 7}},
      {"#", {"Expected identifier.", 0, 1}},
      {".a\\", {"Expected expression.", 2, 3}},
      {":", {"Expected identifier.", 0, 1}},
      {"ns|", {"Expected identifier.", 2, 3}},
  };
  for (const Case& c : cases) {
    // Adds the input to failures raised inside expect_failure, which would otherwise not say which
    // row was running.
    SCOPED_TRACE(trace(c.input));
    Failure failure = c.failure;
    // For the empty input this gives the range 0 to 0.
    if (failure.end == all) failure.end = static_cast<uint32_t>(c.input.size());
    expect_failure(parse(c.input, c.allows_parent, c.allows_placeholder), failure);
  }
}

// Tests both sides of the limit: exactly kMaxNestingDepth levels must parse, measure and write,
// and one more level must fail cleanly.
TEST(SelectorParser, NestingIsBounded) {
  std::string fits, too_deep;
  for (uint32_t i = 0; i < SelectorParser::kMaxNestingDepth; ++i) fits += ":is(";
  fits += "a";
  for (uint32_t i = 0; i < SelectorParser::kMaxNestingDepth; ++i) fits += ")";
  SelectorList list = parsed(fits);
  EXPECT_EQ(list.nesting_depth(), SelectorParser::kMaxNestingDepth);
  std::string out;
  EXPECT_TRUE(list.write(out).ok());

  // Wrapping in ":not" rather than ":is" shows that the limit counts levels of different pseudos
  // together.
  too_deep = ":not(" + fits + ")";
  Result<SelectorList> r = parse(too_deep);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().message(), "Nesting too deep.");
}

// A span shorter than the text (evaluated interpolation) is reported whole.
TEST(SelectorParser, ShortSpanIsReportedWhole) {
  // With a span as long as the text, this input fails at bytes 5 to 6. The span here covers only 3
  // bytes, so that position would fall outside it, and the report is 0 to 3 instead.
  Result<SelectorList> r = parse_selector_from_string("[a=b 1]", true, true, {kBase, kBase + 3});
  expect_failure(r, {"expected \"]\".", 0, 3});
}

// The outer list is separated by commas and each inner one by spaces. A combinator becomes an item
// of its own, a compound such as ".c:hover" is a single string, and a selector with one compound
// is still wrapped in an inner list.
TEST(SelectorParser, ToSassList) {
  Result<SassValue> value = parsed(".a > .b, .c:hover").to_sass_list();
  ASSERT_TRUE(value.ok());
  std::string debug;
  value.value().write_debug(debug);
  SassValue expected = SassValue::list(
      {SassValue::list({SassValue::unquoted(".a"), SassValue::unquoted(">"), SassValue::unquoted(".b")},
                       ListSeparator::Space),
       SassValue::list({SassValue::unquoted(".c:hover")}, ListSeparator::Space)},
      ListSeparator::Comma);
  std::string expected_debug;
  expected.write_debug(expected_debug);
  EXPECT_EQ(debug, expected_debug);

  // Even with no items the comma separator is set.
  Result<SassValue> empty = SelectorList{}.to_sass_list();
  ASSERT_TRUE(empty.ok());
  EXPECT_EQ(empty.value().list_separator(), ListSeparator::Comma);

  // A parent selector has no text: an error, not a crash.
  EXPECT_FALSE(parsed("& .a").to_sass_list().ok());
}

}  // namespace
}  // namespace tovin::selector_parser_test
