/*
 * Feeds plain text to the readers for media query lists, @at-root queries and keyframe selectors,
 * and compares the outcome with tables of cases. Input that parses is checked by its result, which
 * describe() flattens into one line for media queries; input that fails is checked by its message
 * and span. span_of() makes a span as long as the text, so that failures can be written as offsets
 * from the start of the input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "error/sass_error.h"
#include "parse/query_parser.h"
#include "support/text_at_offset_support.h"

namespace tovin::query_parser_test {
namespace {

using test::expect_failure;
using test::Failure;
using test::kBase;
using test::trace;

// The length must equal the text's: with a shorter span, offsets no longer map into it, as
// SpansWhenTextOutgrowsThePrelude shows.
SourceSpan span_of(std::string_view text) { return {kBase, kBase + static_cast<uint32_t>(text.size())}; }

// modifier | type | conditions | joiner, with "-" for an absent text.
std::string describe(const MediaQuery& q) {
  std::string out = q.modifier.value_or("-") + " | " + q.media_type.value_or("-") + " |";
  // A condition brings its own leading space, so a query without one gives "- | screen | | and",
  // with two bars side by side.
  for (const std::string& c : q.conditions) out += " " + c;
  out += q.conjunction ? " | and" : " | or";
  return out;
}

std::string describe(const std::vector<MediaQuery>& list) {
  std::string out;
  for (const MediaQuery& q : list) {
    if (!out.empty()) out += " ;; ";
    out += describe(q);
  }
  return out;
}

TEST(QueryParser, MediaQueryForms) {
  struct Case {
    std::string input, expected;
  };
  // A lone word is the type, so "not and (x)" has the type "not", while in "screen andx" the first
  // word becomes the modifier. "not (c1)" is kept as a single condition with parentheses added
  // around it.
  std::vector<Case> cases = {
      {"(c1)", "- | - | (c1) | and"},
      {"(c1) and (c2) AND (c3)", "- | - | (c1) (c2) (c3) | and"},
      {"(c1) or (c2) or (c3)", "- | - | (c1) (c2) (c3) | or"},
      {"not (c1)", "- | - | (not (c1)) | and"},
      {"NOT (c1)", "- | - | (not (c1)) | and"},
      {"screen", "- | screen | | and"},
      {"Screen", "- | Screen | | and"},
      {"only screen", "only | screen | | and"},
      {"not screen", "not | screen | | and"},
      {"screen and (c1) and (c2)", "- | screen | (c1) (c2) | and"},
      {"only screen and (c1)", "only | screen | (c1) | and"},
      {"screen and not (c1)", "- | screen | (not (c1)) | and"},
      {"Screen And (Color)", "- | Screen | (Color) | and"},
      // What the parse-time reader makes of "screen and (min-width: $w)" after evaluation.
      {"screen  and (min-width: 100px)", "- | screen | (min-width: 100px) | and"},
      {"screen and (color), print", "- | screen | (color) | and ;; - | print | | and"},
      {"  (a) , (b)  ", "- | - | (a) | and ;; - | - | (b) | and"},
      {"screen /* c */ and/**/(x)", "- | screen | (x) | and"},
      // A word that only starts with "and" is not the keyword.
      {"screen andx", "screen | andx | | and"},
      {"not and (x)", "- | not | (x) | and"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(trace(c.input));
    auto r = parse_media_query_list_text(c.input, span_of(c.input));
    ASSERT_TRUE(r.ok()) << r.error().message();
    EXPECT_EQ(describe(r.value()), c.expected);
  }
}

TEST(QueryParser, MediaQueryErrors) {
  struct Case {
    std::string input;
    Failure failure;
  };
  // A failure at the end of the text points at its last character: "screen," gives 6 to 7, while
  // empty text gives 0 to 0. The first joiner binds the whole list, so after "(a) and (b)" the
  // "or" at 12 is left-over input.
  std::vector<Case> cases = {
      {"screen and (color) print", {"expected no more input.", 19, 20}},
      {"screen (color)", {"expected no more input.", 7, 8}},
      {"screen,", {"Expected identifier.", 6, 7}},
      {"", {"Expected identifier.", 0, 0}},
      {"not(c)", {"Expected whitespace.", 3, 4}},
      {"screen and(c)", {"Expected whitespace.", 10, 11}},
      {"(a) and(b)", {"Expected whitespace.", 7, 8}},
      {"(a) and (b) or (c)", {"expected no more input.", 12, 13}},
      {"screen and foo", {"expected \"(\".", 11, 12}},
      {"(a", {"expected \")\".", 1, 2}},
      {"()", {"Expected token.", 1, 2}},
      {"screen /* open", {"expected more input.", 13, 14}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(trace(c.input));
    expect_failure(parse_media_query_list_text(c.input, span_of(c.input)), c.failure);
  }
}

// The text of one condition in parentheses, read on its own.
TEST(QueryParser, ConditionText) {
  struct Case {
    std::string input, expected;
    uint32_t cursor;  // after the condition
  };
  // The cursor counts input characters, not those returned: "(min-width:   100px)" takes 20 and
  // returns 18. A run of blanks shrinks to one; a run of newlines does too, but the indentation
  // after it is kept.
  std::vector<Case> cases = {
      {"(min-width:   100px)", "(min-width: 100px)", 20},
      {"(a:\t \tb)", "(a:\tb)", 8},
      {"( a )", "( a )", 5},
      {"(a: 'x  y')", "(a: 'x  y')", 11},
      {"(a: \"q\\\"  \\41\")", "(a: \"q\\\"  \\41\")", 15},
      {"(a: url( x.png ))", "(a: url(x.png))", 17},
      {"(a: URL(x))", "(a: url(x))", 11},
      {"(a: url(x y))", "(a: url(x y))", 13},
      // Comments count as whitespace inside a url( body here, unlike in a selector's argument.
      {"(a: url(x /* c */ ))", "(a: url(x))", 20},
      {"(a: url(/* c */x))", "(a: url(x))", 18},
      {"(a: unset)", "(a: unset)", 10},
      {"(a:\n\n  b)", "(a:\n  b)", 9},
      {"(a: f(b, [c {d}]) e)", "(a: f(b, [c {d}]) e)", 20},
      {"(a: b /* c  d */)", "(a: b /* c  d */)", 17},
      {"(a: b) rest", "(a: b)", 6},
      {"(\\31 a)", "(\\31 a)", 7},
      {"(-x: -1)", "(-x: -1)", 8},
      {"(a: f(;))", "(a: f(;))", 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(trace(c.input));
    QueryParser p(Lexer::new_from_string(c.input, span_of(c.input)).take_value());
    auto r = p.parse_condition_in_parens();
    ASSERT_TRUE(r.ok()) << r.error().message();
    EXPECT_EQ(r.value(), c.expected);
    // Reading must stop right behind the closing parenthesis: for "(a: b) rest" the cursor is 6
    // and the rest is left unread.
    EXPECT_EQ(p.lexer().cursor(), c.cursor);
  }
}

TEST(QueryParser, ConditionTextErrors) {
  struct Case {
    std::string input;
    Failure failure;
  };
  // A ";" outside nested brackets ends the value, so "(a: x;y)" fails at 5, whereas ConditionText
  // accepts "(a: f(;))". The escape \110000 lies above U+10FFFF, the last code point, and its span
  // covers the whole escape.
  std::vector<Case> cases = {
      {"a", {"expected \"(\".", 0, 1}},
      {"()", {"Expected token.", 1, 2}},
      {"(a: x;y)", {"expected \")\".", 5, 6}},
      {"(a: [b)", {"expected \"]\".", 6, 7}},
      {"(a: [b", {"expected \"]\".", 5, 6}},
      {"(a: b]", {"expected \")\".", 5, 6}},
      {"(a: 'b", {"Expected '.", 5, 6}},
      {"(a: \"b\nc\")", {"Expected \".", 6, 7}},
      {"(a: #{b})", {"Expected identifier.", 4, 5}},
      {"(a: \\", {"Expected expression.", 4, 5}},
      {"(a: \\110000)", {"Invalid Unicode code point.", 4, 11}},
      {"(a /* b", {"expected more input.", 6, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(trace(c.input));
    QueryParser p(Lexer::new_from_string(c.input, span_of(c.input)).take_value());
    expect_failure(p.parse_condition_in_parens(), c.failure);
  }
}

TEST(QueryParser, DeepNestingIsIterative) {
  // A reader that recursed once per bracket would risk running out of stack at this depth. The
  // text holds no run of whitespace to shrink, so the condition comes back equal to the input.
  std::string input = "(a: " + std::string(100000, '(') + std::string(100000, ')') + ")";
  auto r = parse_media_query_list_text(input, span_of(input));
  ASSERT_TRUE(r.ok()) << r.error().message();
  ASSERT_EQ(r.value().at(0).conditions.size(), 1u);
  EXPECT_EQ(r.value().at(0).conditions[0], input);
}

TEST(QueryParser, SpansWhenTextOutgrowsThePrelude) {
  // Evaluated text longer than the prelude as written: every span is the prelude's.
  std::string text = "screen and (color) print";
  // The text fails at offset 19, beyond the 5 characters this span covers, so the failure cannot
  // be placed inside it.
  SourceSpan prelude(kBase, kBase + 5);
  auto r = parse_media_query_list_text(text, prelude);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().message(), "expected no more input.");
  EXPECT_EQ(*r.error().span(), prelude);
}

TEST(QueryParser, AtRootQuery) {
  struct Case {
    std::string input;
    // include tells "with" from "without"; all and rule tell whether that word was among the
    // names, where it also stays.
    bool include, all, rule;
    std::vector<std::string> names;
  };
  // Names are lower-cased and need not come back in written order: "rule media" yields media, then
  // rule. Reading ends at the ")", so text after it is ignored.
  std::vector<Case> cases = {
      {"(with: media supports)", true, false, false, {"media", "supports"}},
      {"(WITHOUT: ALL)", false, true, false, {"all"}},
      {"(With: Media)", true, false, false, {"media"}},
      {"( without : rule media )", false, false, true, {"media", "rule"}},
      {"(without:media) anything after", false, false, false, {"media"}},
      {"(without: /* c */ --x)", false, false, false, {"--x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(trace(c.input));
    auto r = parse_at_root_query_text(c.input, span_of(c.input));
    ASSERT_TRUE(r.ok()) << r.error().message();
    EXPECT_EQ(r.value().include, c.include);
    EXPECT_EQ(r.value().all, c.all);
    EXPECT_EQ(r.value().rule, c.rule);
    EXPECT_EQ(std::vector<std::string>(r.value().names.begin(), r.value().names.end()), c.names);
  }

  // A "without" query excludes the names it lists; supports and style rules stay, as neither is
  // named.
  auto without_media = parse_at_root_query_text("(without: media)", span_of("(without: media)")).take_value();
  EXPECT_TRUE(without_media.excludes_name("media"));
  EXPECT_FALSE(without_media.excludes_name("supports"));
  EXPECT_FALSE(without_media.excludes_style_rules());
}

TEST(QueryParser, AtRootQueryErrors) {
  struct Case {
    std::string input;
    Failure failure;
  };
  // Names are separated by whitespace, so the comma at 12 is reported as a missing ")".
  std::vector<Case> cases = {
      {"(within: media)", {"Expected \"without\".", 1, 5}},
      {"(: media)", {"Expected \"without\".", 0, 2}},
      {"with: media", {"expected \"(\".", 0, 1}},
      {"(with media)", {"expected \":\".", 6, 7}},
      {"(with:)", {"Expected identifier.", 6, 7}},
      {"(with: 1)", {"Expected identifier.", 7, 8}},
      {"(with: media", {"expected \")\".", 11, 12}},
      {"(with: media, supports)", {"expected \")\".", 12, 13}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(trace(c.input));
    expect_failure(parse_at_root_query_text(c.input, span_of(c.input)), c.failure);
  }
}

TEST(QueryParser, KeyframeSelectors) {
  struct Case {
    std::string input;
    std::vector<std::string> expected;
  };
  // The "%" is dropped and the number stays as written, neither evaluated nor rounded: "+12.5E-1%"
  // gives "+12.5E-1". Keywords are lower-cased.
  std::vector<Case> cases = {
      {"from, 50%, to", {"from", "50", "to"}},
      {"FROM , To", {"from", "to"}},
      {"1e2%", {"1e2"}},
      {"+.5%", {"+.5"}},
      {"+12.5E-1%", {"+12.5E-1"}},
      {" 0% /* c */ , 100% trailing", {"0", "100"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(trace(c.input));
    auto r = parse_keyframe_selectors_text(c.input, span_of(c.input));
    ASSERT_TRUE(r.ok()) << r.error().message();
    EXPECT_EQ(r.value(), c.expected);
  }
}

TEST(QueryParser, KeyframeSelectorErrors) {
  struct Case {
    std::string input;
    Failure failure;
  };
  // A leading "-" is refused although "+" is accepted. "to" must be the whole word, so "tox" fails
  // at its start, and a comma demands another selector.
  std::vector<Case> cases = {
      {"50", {"expected \"%\".", 1, 2}},
      {"1e%", {"Expected digit.", 2, 3}},
      {"-10%", {"Expected number.", 0, 1}},
      {"tox", {"Expected \"to\" or \"from\".", 0, 1}},
      {"from,", {"Expected number.", 4, 5}},
      {"50%, x", {"Expected \"to\" or \"from\".", 5, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(trace(c.input));
    expect_failure(parse_keyframe_selectors_text(c.input, span_of(c.input)), c.failure);
  }
}

}  // namespace
}  // namespace tovin::query_parser_test
