// Calculations, raw declaration values, url() bodies and the plain-CSS function rules.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/expression_parser_support.h"
#include "parse/expr/value_parser.h"

namespace tovin::calculation_parser_test {
namespace {

// The first field of a case row picks one of these, because the same text can be accepted in one
// syntax and refused in another. calc($a / 2) parses under kScss, calc($a) is an error under kCss,
// and only the kSass rows treat a newline as the end of a declaration value.
constexpr InputSyntax kScss = InputSyntax::Scss;
constexpr InputSyntax kCss = InputSyntax::Css;
constexpr InputSyntax kSass = InputSyntax::Indented;

// Returns the dump of a single expression and passes a failure on through TOVIN_TRY. The " @
// line:column" suffix of an error and the " | " before unread text don't come from here:
// check_cases adds them around the callback's result.
Result<std::string> expression(ValueParser& p) {
  Located<AstExpr> e = TOVIN_TRY(p.parse_expression());
  return test::show(e.node);
}

// In the dumps, braces mark a calculation and parentheses an ordinary function call, so min{1px,
// 2px} and min(1px, "a") show which reading won. An operation is written operator first: calc(1 +
// 2 * 3 - 4 / 5) becomes (- (+ 1 (* 2 3)) (/ 4 5)), which pins both precedence and grouping from
// the left. Parentheses from the source stay visible as (paren ...).
TEST(CalculationParser, Calculations) {
  // Columns count from one. A missing operator is reported on the character before the offending
  // one: in calc(1, 2) the comma is column 7 and the error names column 6. The comma joins the
  // expected list only while another argument may follow, so clamp(1, 2 3) offers it and clamp(1,
  // 2, 3, 4) doesn't. The whitespace rule that makes calc(1px+2px) an error only sends
  // min(1px+2px) to its function call reading.
  test::check_cases(
      {
          {kScss, "calc(1px + 2px)", "calc{(+ 1px 2px)}"},
          {kScss, "calc( 1px  +  2px )", "calc{(+ 1px 2px)}"},
          {kScss, "calc(1px+2px)", "error: \"+\" and \"-\" must be surrounded by whitespace in calculations. @ 1:9"},
          {kScss, "calc(1px -2px)", "error: \"+\" and \"-\" must be surrounded by whitespace in calculations. @ 1:10"},
          {kScss, "calc(1px - -2px)", "calc{(- 1px -2px)}"},
          {kScss, "calc(2*3)", "calc{(* 2 3)}"},
          {kScss, "calc(1 + 2 * 3 - 4 / 5)", "calc{(- (+ 1 (* 2 3)) (/ 4 5))}"},
          {kScss, "calc((1 + 2) * 3)", "calc{(* (paren (+ 1 2)) 3)}"},
          {kScss, "calc(1, 2)", "error: expected \"+\", \"-\", \"*\", \"/\", or \")\". @ 1:6"},
          {kScss, "calc(1 2)", "error: expected \"+\", \"-\", \"*\", \"/\", or \")\". @ 1:7"},
          {kScss, "clamp(1, 2, 3, 4)", "error: expected \"+\", \"-\", \"*\", \"/\", or \")\". @ 1:13"},
          {kScss, "clamp(1, 2 3)", "error: expected \"+\", \"-\", \"*\", \"/\", \",\", or \")\". @ 1:11"},
          {kScss, "clamp(1, 2)", "clamp{1, 2}"},
          {kScss, "clamp(1, 2, 3)", "clamp{1, 2, 3}"},
          {kScss, "calc()", "error: Expected number, variable, function, or calculation. @ 1:6"},
          {kScss, "calc(\"a\")", "error: Expected number, variable, function, or calculation. @ 1:6"},
          {kScss, "calc(foo)", "error: Expected \"(\" or \".\". @ 1:9"},
          {kScss, "calc(foo(1))", "calc{foo(1)}"},
          {kScss, "calc(foo_bar(1))", "calc{foo-bar(1)}"},
          {kScss, "calc(IF(a, 1, 2))", "calc{if(a, 1, 2)}"},
          {kScss, "calc(math.$pi * 2)", "calc{(* math.$pi 2)}"},
          {kScss, "calc(math.div(1, 2))", "calc{math.div(1, 2)}"},
          {kScss, "calc($a / 2)", "calc{(/ $a 2)}"},
          {kScss, "calc(var(--a,))", "calc{var(--a)}"},
          {kScss, "calc(calc(1px))", "calc{calc{1px}}"},
          {kScss, "calc(min(1px, 2px))", "calc{min{1px, 2px}}"},
          {kScss, "CALC(1px)", "calc{1px}"},
          {kScss, "Min(1px, 2px)", "min{1px, 2px}"},
          {kScss, "-webkit-calc(1px + 2px)", "-webkit-calc(1px + 2px)"},
          {kScss, "calc(1px", "error: expected \"+\", \"-\", \"*\", \"/\", or \")\". @ 1:8"},
          {kScss, "calc((1px)", "error: expected \"+\", \"-\", \"*\", \"/\", or \")\". @ 1:10"},
          {kScss, "calc((1px", "error: expected \")\". @ 1:9"},
          // Interpolation at the top level of the arguments keeps their whole text.
          {kScss, "calc(#{$x} + 1px)", "calc{#{$x} + 1px}"},
          {kScss, "calc(1px + #{$x})", "calc{1px + #{$x}}"},
          {kScss, "calc((#{$x}))", "calc{(paren #{$x})}"},
          {kScss, "calc(1px + (#{$x} * 2))", "calc{(+ 1px (paren #{$x} * 2))}"},
          {kScss, "calc(\"#{$x}\")", "error: Expected number, variable, function, or calculation. @ 1:6"},
          {kScss, "calc(f(#{$x}))", "calc{f(#{$x})}"},
          {kScss, "calc(#{$x}", "error: expected \")\". @ 1:10"},
          {kScss, "calc(calc(#{$x}) + 1px)", "calc{(+ calc{#{$x}} 1px)}"},
          {kScss, "calc((1) + (#{$x}))", "calc{(+ (paren 1) (paren #{$x}))}"},
          {kScss, "calc([#{$x}])", "calc{[#{$x}]}"},
          {kScss, "calc((#{$x}]))", "error: expected \")\". @ 1:12"},
          // min() and max() fall back to function calls.
          {kScss, "min(1px, 2px)", "min{1px, 2px}"},
          {kScss, "min(1px + 2px)", "min{(+ 1px 2px)}"},
          {kScss, "min($a...)", "min($a...)"},
          {kScss, "max(1px, \"a\")", "max(1px, \"a\")"},
          {kScss, "min(1px+2px)", "min((+ 1px 2px))"},
          {kScss, "max($a: 1)", "max($a: 1)"},
          {kScss, "min(1px, 2px 3px)", "min(1px, (space 2px 3px))"},
          {kScss, "min(min(1px, 2px), \"a\")", "min(min{1px, 2px}, \"a\")"},
          {kScss, "min(a, b", "error: expected \")\". @ 1:8"},
          {kScss, "calc(1px) + 1", "(+ calc{1px} 1)"},
      },
      expression);
}

// The fallback of min() ends differently here: once "a" rules out a calculation, the function call
// reading is refused at column 1, where the name starts. Inside a calculation the name check
// doesn't apply, so calc(darken(1)) passes although darken(red, 10%) on its own fails. A private
// member such as m.$_a reports its privacy before the ban on namespaces.
TEST(CalculationParser, PlainCss) {
  test::check_cases(
      {
          {kCss, "calc(1px + 2px)", "calc{(+ 1px 2px)}"},
          {kCss, "calc($a)", "error: Sass variables aren't allowed in plain CSS. @ 1:6"},
          {kCss, "calc(m.$a)", "error: Module namespaces aren't allowed in plain CSS. @ 1:6"},
          {kCss, "calc(m.f(1))", "error: Module namespaces aren't allowed in plain CSS. @ 1:6"},
          {kCss, "calc(m.$_a)", "error: Private members can't be accessed from outside their modules. @ 1:6"},
          {kCss, "calc(#{a})", "error: Interpolation isn't allowed in plain CSS. @ 1:8"},
          {kCss, "calc(darken(1))", "calc{darken(1)}"},
          {kCss, "min(1px, 2px)", "min{1px, 2px}"},
          {kCss, "min(1px, \"a\")", "error: This function isn't allowed in plain CSS. @ 1:1"},
      },
      expression);
}

// Refused names are matched with their case, so darken(...) fails while DARKEN(...) passes as a
// CSS function. An empty last argument is accepted for var() and kept, giving "--x, " in the dump,
// but the same comma in foo(--x,) is an error. The error for a refused name points at the call
// itself, column 3 in "a darken()".
TEST(CalculationParser, PlainCssFunctions) {
  test::check_cases(
      {
          {kCss, "rgb(1, 2, 3)", "css:rgb(1, 2, 3)"},
          {kCss, "var(--x,)", "css:var(--x, )"},
          {kCss, "var(--x, )", "css:var(--x, )"},
          {kCss, "foo(--x,)", "error: Expected expression. @ 1:8"},
          {kCss, "darken(red, 10%)", "error: This function isn't allowed in plain CSS. @ 1:1"},
          {kCss, "if(a, b, c)", "error: This function isn't allowed in plain CSS. @ 1:1"},
          {kCss, "map-get(a, b)", "error: This function isn't allowed in plain CSS. @ 1:1"},
          {kCss, "a darken()", "error: This function isn't allowed in plain CSS. @ 1:3"},
          {kCss, "DARKEN(red, 10%)", "css:DARKEN(red, 10%)"},
          {kCss, "saturate(1)", "css:saturate(1)"},
          {kCss, "url(x)", "url(x)"},
          {kCss, "url(#{x})", "error: Interpolation isn't allowed in plain CSS. @ 1:7"},
          {kCss, "element(#a)", "element(#a)"},
          {kCss, "unknown-function(1)", "css:unknown-function(1)"},
          {kCss, "f()", "css:f()"},
          {kCss, "f( a , b )", "css:f(a, b)"},
          {kCss, "f(a=b)", "css:f((= a b))"},
          {kCss, "f(,)", "error: Expected expression. @ 1:3"},
          {kCss, "f(a", "error: expected \")\". @ 1:3"},
          // The arguments are read before the name is checked.
          {kCss, "darken($a)", "error: Sass variables aren't allowed in plain CSS. @ 1:8"},
          {kCss, "f(a b, c)", "css:f((space a b), c)"},
      },
      expression);
}

// The three flags go straight to the parser: whether a top-level semicolon may be part of the
// value, whether the value may be empty, and whether a top-level colon may be part of it. The
// angle brackets make leading and trailing blanks visible and tell an empty value, "<>", from no
// output.
Result<std::string> declaration_value(ValueParser& p, bool semicolon, bool empty, bool colon) {
  Interpolation value = TOVIN_TRY(p.parse_interpolated_declaration_value(semicolon, empty, colon));
  return "<" + test::show(value) + ">";
}

// A run of blanks shrinks to one space and a run of newlines to one newline, while the indentation
// after the newline stays: "a\n  b" is unchanged and "a\n\n\nb" becomes "a\nb". Semicolons and
// colons end the value only outside brackets, so "(a: b; c) d" is read whole and "a: b" stops
// after the a.
TEST(CalculationParser, DeclarationValues) {
  // With the three flags off the value must hold at least one token, so both "" and ";" give
  // "Expected token.".
  auto plain = [](ValueParser& p) { return declaration_value(p, false, false, false); };
  // Escapes are normalised, not copied. \61 is a letter and becomes a plain a, but \31 is a digit,
  // which can't start an identifier unescaped, so it stays escaped. In a quoted string the space
  // after \a is kept before 1, which would otherwise extend the hex number, and dropped before y.
  // In the indented syntax a newline ends the value even inside parentheses, hence the missing ")"
  // in "(a\nb)".
  test::check_cases(
      {
          {kScss, "a  b", "<a b>"},
          {kScss, "a \t b", "<a b>"},
          {kScss, "a\n  b", "<a\n  b>"},
          {kScss, "a\n\n\nb", "<a\nb>"},
          {kScss, "a  \n b", "<a\n b>"},
          {kScss, "foo(bar", "error: expected \")\". @ 1:7"},
          {kScss, "foo(bar]", "error: expected \")\". @ 1:8"},
          {kScss, "a]", "<a> | ]"},
          {kScss, "a}", "<a> | }"},
          {kScss, "a: b", "<a> | : b"},
          {kScss, "a; b", "<a> | ; b"},
          {kScss, "(a: b; c) d", "<(a: b; c) d>"},
          {kScss, "[{(x)}]", "<[{(x)}]>"},
          {kScss, "'a\"b'", "<'a\"b'>"},
          {kScss, "\"a'b\"", "<\"a'b\">"},
          {kScss, "\"a\\\"b'\"", "<\"a\\\"b'\">"},
          {kScss, "\"x\\a 1\"", "<\"x\\a 1\">"},
          {kScss, "\"x\\a y\"", "<\"x\\ay\">"},
          {kScss, "\"#{1}\"", "<\"#{1}\">"},
          {kScss, "#{1 + 1}px", "<#{(+ 1 1)}px>"},
          {kScss, "a#b", "<a#b>"},
          {kScss, "url(a b)", "<url(a b)>"},
          {kScss, "url( a.png ) x", "<url(a.png) x>"},
          {kScss, "URL(x)", "<url(x)>"},
          {kScss, "urlx(y)", "<urlx(y)>"},
          {kScss, "url(#{$x}.png)", "<url(#{$x}.png)>"},
          {kScss, "a /* c */ b", "<a /* c */ b>"},
          {kScss, "a/b", "<a/b>"},
          {kScss, "\\61 x", "<ax>"},
          {kScss, "\\31 x", "<\\31 x>"},
          {kScss, "-a _b", "<-a _b>"},
          {kScss, "!important", "<!important>"},
          {kScss, "", "error: Expected token. @ 1:1"},
          {kScss, ";", "error: Expected token. @ 1:1"},
          {kScss, "a /* c", "error: expected more input. @ 1:6"},
          {kSass, "a\nb", "<a> | \nb"},
          {kSass, "a  b", "<a b>"},
          {kSass, "(a\nb)", "error: expected \")\". @ 1:3"},
          {kCss, "#{a}", "error: Interpolation isn't allowed in plain CSS. @ 1:3"},
      },
      plain);
  // With the flags on, semicolons and colons become part of the value, but an unmatched closing
  // brace still ends it, since it belongs to the enclosing block.
  auto permissive = [](ValueParser& p) { return declaration_value(p, true, true, true); };
  test::check_cases(
      {
          {kScss, "a: b; c", "<a: b; c>"},
          {kScss, "", "<>"},
          {kScss, "a}", "<a> | }"},
      },
      permissive);
}

// An empty result and an error are different outcomes here. "none" means the text isn't an
// unquoted URL and the caller has to read it some other way, while TOVIN_TRY forwards real
// failures.
TEST(CalculationParser, UrlContents) {
  auto url = [](ValueParser& p) -> Result<std::string> {
    // The name has to be consumed first because try_url_contents starts at the parenthesis. The
    // text it returns still begins with "url(".
    TOVIN_TRY(p.expect_identifier("url"));
    std::optional<Interpolation> text = TOVIN_TRY(p.try_url_contents());
    // On this path the cursor is back at the parenthesis, which the rows show as unread text:
    // "url(a b)" gives "none | (a b)". Without that rewind the caller couldn't read the arguments
    // again as a normal call.
    if (!text) return std::string("none");
    return test::show(*text);
  };
  // \29 is the hex code of a closing parenthesis. It is decoded and then written as \) so that it
  // doesn't close the URL when the result is read again. In the indented syntax blanks around the
  // contents are skipped but a newline isn't, so "url(a\n)" is no URL.
  test::check_cases(
      {
          {kScss, "url(a.png)", "url(a.png)"},
          {kScss, "url( a.png )", "url(a.png)"},
          {kScss, "url(a b)", "none | (a b)"},
          {kScss, "url(\"a\")", "none | (\"a\")"},
          {kScss, "url($a)", "none | ($a)"},
          {kScss, "url(a(b))", "none | (a(b))"},
          {kScss, "url(a", "none | (a"},
          {kScss, "url", "none"},
          {kScss, "url(a#b%c&d!e~)", "url(a#b%c&d!e~)"},
          {kScss, "url(\\29)", "url(\\))"},
          {kScss, "url(#{1 + 1}.png)", "url(#{(+ 1 1)}.png)"},
          {kScss, "url(\xc3\xa9)", "url(\xc3\xa9)"},
          {kSass, "url( a )", "url(a)"},
          {kSass, "url(a\n)", "none | (a\n)"},
      },
      url);
}

TEST(CalculationParser, StringSourceForm) {
  // The arena and the scratch space are declared outside the lambda so that they outlive the
  // strings and buffers that each call builds on them.
  Arena arena;
  InterpolationScratch scratch;
  // Takes the unescaped text of a string and writes it back as source, so the expectations below
  // differ from the input exactly where quoting or escaping is needed.
  auto source_form = [&](std::string_view text, QuoteKind quotes, bool escape_interpolation) {
    StringExpr string{Interpolation::new_plain(arena, text), quotes};
    InterpolationBuffer out(arena, scratch);
    string.append_as_interpolation(out, escape_interpolation);
    return test::show(out.finish());
  };
  // With the flag set, #{ in literal text gets a backslash, otherwise reading the output again
  // would start an interpolation.
  EXPECT_EQ(source_form("a#{b", QuoteKind::Quoted, true), "\"a\\#{b\"");
  EXPECT_EQ(source_form("a#{b", QuoteKind::Quoted, false), "\"a#{b\"");
  // The text holds both kinds of quote, so double quotes are used around it, and the inner double
  // quote and the backslash are escaped while the single quote isn't.
  EXPECT_EQ(source_form("'\"\\", QuoteKind::Quoted, false), "\"'\\\"\\\\\"");
  EXPECT_EQ(source_form("a\nb", QuoteKind::None, false), "a\nb");
  // A newline can't stand in a quoted CSS string, so it becomes \a. The space after the escape
  // keeps the b, itself a hex digit, from being read as part of it; the last \a is followed by the
  // closing quote and needs no space.
  EXPECT_EQ(source_form("a\n\nb\n", QuoteKind::Quoted, false), "\"a\\a \\a b\\a\"");
}

// A failed calculation reading of min()/max() is not repeated when the fallback reads the
// enclosing text again.
TEST(CalculationParser, NestedMinMaxFallbackIsPolynomial) {
  // Only the argument list, without its own min( ), so that each round of the loop can wrap it.
  // The quoted string can't be part of a calculation, which forces the innermost call into the
  // fallback.
  std::string failing = "1px, \"a\"";
  std::string expected = "min(1px, \"a\")";
  // Adding "b" makes the calculation reading fail at each level, not just the innermost. If every
  // level read its contents twice, 30 levels would need about 2^30 readings, over a billion, so
  // the time limit below separates the two behaviours clearly.
  for (int i = 0; i < 30; ++i) {
    failing = "min(" + failing + ") + \"b\"";
    expected = "min((+ " + expected + " \"b\"))";
  }
  failing = "min(" + failing + ")";
  std::string succeeding = "1px";
  // The opposite case: these arguments are valid calculations at each level, so no fallback is
  // needed and nesting alone mustn't make the parse slow.
  for (int i = 0; i < 30; ++i) succeeding = "max(" + succeeding + ", 1px)";
  for (const std::string& input : {failing, succeeding}) {
    auto begin = std::chrono::steady_clock::now();
    std::string result = test::parse_expr(kScss, input);
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(2));
    // Neither input contains the word "error", so finding it in the result can only mean that the
    // parse failed.
    EXPECT_EQ(result.find("error"), std::string::npos) << result;
  }
  // Three levels are small enough to compare the whole dump, which shows that reusing a remembered
  // failure doesn't change the tree: the outer calls stay function calls around the inner ones.
  std::string failing_small = "min(min(min(1px, \"a\") + \"b\") + \"b\")";
  EXPECT_EQ(test::parse_expr(kScss, failing_small), "min((+ min((+ min(1px, \"a\") \"b\")) \"b\"))");
  EXPECT_EQ(test::parse_expr(kScss, "max(max(1px, 1px), 1px)"), "max{max{1px, 1px}, 1px}");
}

TEST(CalculationParser, DeepNestingFailsCleanly) {
  // Each repeated unit opens at least one level, so this is well past the parser's limit. The
  // interpolation look-ahead of every level up to it would walk the rest of the text again but
  // for its answers remembered by position: quadratic, some ten seconds in a release build.
  const size_t depth = 4 * ValueParser::kMaxNestingDepth;
  auto repeat = [&](const std::string& unit) {
    std::string s;
    for (size_t i = 0; i < depth; ++i) s += unit;
    return s;
  };
  // Each input reaches the limit through a different construct: bare parentheses, nested
  // calculations, the min() fallback, and interpolation within url(), element() and calculation
  // parentheses. None of them is closed, so a parser that missed the limit would report something
  // else at the end of the text.
  for (const std::string& input : {"calc(" + repeat("("), repeat("calc("), repeat("min("), repeat("url(#{"),
                                   repeat("element(#{"), "calc(" + repeat("(#{")}) {
    SCOPED_TRACE(input.substr(0, 12));
    auto begin = std::chrono::steady_clock::now();
    std::string result = test::parse_expr(kScss, input);
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(2));
    // rfind with position 0 can match only at the start, so this is a prefix test that leaves the
    // error position open. The output is cut to 200 characters because the input is very long.
    EXPECT_EQ(result.rfind("error: Nesting too deep.", 0), 0u) << result.substr(0, 200);
  }
}

}  // namespace
}  // namespace tovin::calculation_parser_test
