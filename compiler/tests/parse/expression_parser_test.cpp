// The expression parser: operators, lists, precedence, operands and literals.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/expression_parser_support.h"
#include "compile/large_stack.h"

namespace tovin::expression_parser_test {
namespace {

using test::ExprCase;
constexpr InputSyntax kScss = InputSyntax::Scss;
constexpr InputSyntax kCss = InputSyntax::Css;
// In this syntax a line break can end an expression; IndentedSyntax sets it against SCSS.
constexpr InputSyntax kSass = InputSyntax::Indented;

// The reading most tables use. A failed parse returns early through TOVIN_TRY, and the table sees
// it as "error: message @ line:column". On success the node is shown without its span, so
// positions are left to the Spans and DebugText tests. Input left unread follows a bar: "a; b"
// gives "a | ; b".
Result<std::string> expression(ValueParser& p) {
  Located<AstExpr> e = TOVIN_TRY(p.parse_expression());
  return test::show(e.node);
}

// The third argument makes a single "=" an operator. With expression() the same source "a = b" is
// an error, because there a second "=" is required.
Result<std::string> expression_single_equals(ValueParser& p) {
  Located<AstExpr> e = TOVIN_TRY(p.parse_expression({}, false, true));
  return test::show(e.node);
}

TEST(ExpressionParser, OperatorsAndPrecedence) {
  // Blanks decide what a minus means. "1 - 2" and "1-2" subtract, while "1 -2" is a list of two
  // numbers; before a variable, "$a -$b" subtracts again. Plus does not follow this: "a +1" adds.
  // A sign directly before a number at the start belongs to the literal, so "+1" shows as "1", yet
  // after a comma it becomes a unary plus. Operators of equal rank group to the left, as "a - b -
  // c" shows.
  test::check_cases(
      {
          {kScss, "1 + 2 * 3", "(+ 1 (* 2 3))"},
          {kScss, "a - b - c", "(- (- a b) c)"},
          {kScss, "a and b or c", "(or (and a b) c)"},
          {kScss, "1 == 2 + 3", "(== 1 (+ 2 3))"},
          {kScss, "a != b", "(!= a b)"},
          {kScss, "a<b", "(< a b)"},
          {kScss, "a <= b >= c", "(>= (<= a b) c)"},
          {kScss, "5 % 3", "(% 5 3)"},
          {kScss, "a == b", "(== a b)"},
          {kScss, "a = b", "error: expected \"=\". @ 1:4"},
          // Case of the logical operators: a lower-case first letter, then any case.
          {kScss, "x aND y", "(and x y)"},
          {kScss, "x oR y", "(or x y)"},
          {kScss, "x And y", "(space x And y)"},
          {kScss, "x android y", "(space x android y)"},
          {kScss, "x orient", "(space x orient)"},
          // Minus and plus.
          {kScss, "1 -2", "(space 1 -2)"},
          {kScss, "1 - 2", "(- 1 2)"},
          {kScss, "1-2", "(- 1 2)"},
          {kScss, "$a -$b", "(- $a $b)"},
          {kScss, "1 -a", "(space 1 -a)"},
          {kScss, "1--x", "(space 1 --x)"},
          {kScss, "1px-2", "(- 1px 2)"},
          {kScss, "+1", "1"},
          {kScss, "a, +1", "(comma a (plus 1))"},
          {kScss, "a +1", "(+ a 1)"},
          {kScss, "-$a", "(neg $a)"},
          {kScss, "- - $a", "(neg (neg $a))"},
          {kScss, "/a", "(udiv a)"},
          {kScss, "-.5", "-0.5"},
          {kScss, "a -.5", "(space a -0.5)"},
      },
      expression);
}

TEST(ExpressionParser, SlashForm) {
  // "slash" marks a division that may still be written out with its slash, and "/" an ordinary
  // one. Literal numbers and calc() keep the slash form; a variable operand loses it, and so does
  // taking part in arithmetic: "1/2*3" is an ordinary division times 3. Parentheses around the
  // division alone, or around a comma list, also make it ordinary, but in a space list inside
  // parentheses, "(1/2 3)", it is kept.
  test::check_cases(
      {
          {kScss, "10px/5px", "(slash 10px 5px)"},
          {kScss, "1/2/3", "(slash (slash 1 2) 3)"},
          {kScss, "1/2*3", "(* (/ 1 2) 3)"},
          {kScss, "$a/2", "(/ $a 2)"},
          {kScss, "(10px/5px)", "(paren (/ 10px 5px))"},
          {kScss, "10px/5px + 1", "(+ (/ 10px 5px) 1)"},
          {kScss, "(1/2 3)", "(paren (space (slash 1 2) 3))"},
          {kScss, "(1/2)", "(paren (/ 1 2))"},
          {kScss, "(1/2, 3)", "(comma (/ 1 2) 3)"},
          {kScss, "[1/2 3]", "([space] (slash 1 2) 3)"},
          {kScss, "(1/2 + 3, 4)", "(comma (+ (/ 1 2) 3) 4)"},
          {kScss, "calc(1px)/2", "(slash calc{1px} 2)"},
          {kScss, "12px/1.5 a", "(space (slash 12px 1.5) a)"},
      },
      expression);
}

TEST(ExpressionParser, Lists) {
  // What stands inside parentheses decides the result: nothing gives an undecided list, one value
  // a parenthesised expression, one value with a comma a list of one, and a colon a map. Brackets
  // make a list even of one value, its separator undecided. A trailing comma is accepted and a
  // doubled one is not. An expression stops before "...", ";" or a "!" that does not begin
  // "important", and leaves them for the caller, while "!imp" has already committed and fails.
  test::check_cases(
      {
          {kScss, "a b, c d", "(comma (space a b) (space c d))"},
          {kScss, "a, b,", "(comma a b)"},
          {kScss, ", a", "error: Expected expression. @ 1:1"},
          {kScss, "a,, b", "error: Expected expression. @ 1:3"},
          {kScss, "a, * b", "error: Expected expression. @ 1:4"},
          {kScss, "1 +", "error: Expected expression. @ 1:1"},
          {kScss, "[a b]", "([space] a b)"},
          {kScss, "[a]", "([undecided] a)"},
          {kScss, "[]", "([undecided])"},
          {kScss, "[ ]", "([undecided])"},
          {kScss, "[a, b]", "([comma] a b)"},
          {kScss, "[a b", "error: expected \"]\". @ 1:4"},
          {kScss, "a [b c]", "(space a ([space] b c))"},
          {kScss, "()", "(undecided)"},
          {kScss, "(a)", "(paren a)"},
          {kScss, "(a,)", "(comma a)"},
          {kScss, "(a, b)", "(comma a b)"},
          {kScss, "(a: 1, b: 2,)", "(map a: 1 b: 2)"},
          {kScss, "(a: 1 b)", "(map a: (space 1 b))"},
          {kScss, "(a b: 1)", "(map (space a b): 1)"},
          {kScss, "(a: 1", "error: expected \")\". @ 1:5"},
          {kScss, "(a: 1, b)", "error: expected \":\". @ 1:9"},
          {kScss, "a !important", "(space a !important)"},
          {kScss, "1 !important", "(space 1 !important)"},
          {kScss, "1 ! IMPORTANT", "(space 1 !important)"},
          {kScss, "a !b", "a | !b"},
          {kScss, "a !imp", "error: Expected \"important\". @ 1:4"},
          {kScss, "foo...", "foo | ..."},
          {kScss, "1...", "1 | ..."},
          {kScss, "a; b", "a | ; b"},
          {kScss, "a /* c */ b", "(space a b)"},
          {kScss, "a // c\n b", "(space a b)"},
      },
      expression);
}

TEST(ExpressionParser, SingleEquals) {
  // A double "==" must still be read as equality when a single one is allowed, and a chain of
  // single ones groups to the left.
  test::check_cases(
      {
          {kScss, "a = b", "(= a b)"},
          {kScss, "a == b", "(== a b)"},
          {kScss, "a = b = c", "(= (= a b) c)"},
      },
      expression_single_equals);
}

TEST(ExpressionParser, Numbers) {
  // An "e" after the digits starts an exponent only if a digit or sign follows: "1e" is the number
  // 1 with unit e, but "1e+" is committed and needs a digit. A minus within a unit is similar, as
  // "1px-a" is one unit and "1px-2" a subtraction. Known units are lower-cased. Values out of
  // range become Infinity or 0 instead of an error, and the thirty-digit number shows the nearest
  // double written out.
  test::check_cases(
      {
          {kScss, "1.5e3px", "1500px"},
          {kScss, "1e", "1e"},
          {kScss, "1e+", "error: Expected digit. @ 1:3"},
          {kScss, "1e+x", "error: Expected digit. @ 1:4"},
          {kScss, "1e-2", "0.01"},
          {kScss, "1E2", "100"},
          {kScss, ".5", "0.5"},
          {kScss, ".a", "error: Expected digit. @ 1:1"},
          {kScss, "1.", "error: Expected digit. @ 1:2"},
          {kScss, "1.a", "error: Expected digit. @ 1:2"},
          {kScss, "-a", "-a"},
          {kScss, "10%", "10%"},
          {kScss, "1PX", "1px"},
          {kScss, "1foo", "1foo"},
          {kScss, "1px-2", "(- 1px 2)"},
          {kScss, "1px-a", "1px-a"},
          {kScss, "+.5", "0.5"},
          {kScss, "- 1", "(neg 1)"},
          {kScss, "1e400", "Infinity"},
          {kScss, "1e-400", "0"},
          {kScss, "0.1", "0.1"},
          {kScss, "123456789012345678901234567890", "123456789012345677877719597056"},
      },
      expression);
}

TEST(ExpressionParser, StringsAndIdentifiers) {
  // Strings are shown with their contents unescaped, so "a\"b" and 'a"b' look the same here. A raw
  // line break ends a string with an error, while a backslash before it removes both. The blank
  // after a hex escape belongs to the escape: "\41 x" is "Ax". The "#" in "#null" and "#true"
  // marks a real value as opposed to a word, and just the lower-case spelling gives one. "not(1)"
  // is the operator, not a call, and "if" is a call only with the parenthesis directly behind it.
  test::check_cases(
      {
          {kScss, "\"a\\\"b\"", "\"a\"b\""},
          {kScss, "'a\"b'", "\"a\"b\""},
          {kScss, "\"a\nb\"", "error: Expected \". @ 1:3"},
          {kScss, "'ab", "error: Expected '. @ 1:3"},
          {kScss, "\"a\\\nb\"", "\"ab\""},
          {kScss, "\"a#{1 + 2}b#c\"", "\"a#{(+ 1 2)}b#c\""},
          {kScss, "\"\\41 x\"", "\"Ax\""},
          {kScss, "foo-bar_baz", "foo-bar_baz"},
          {kScss, "a#{b}c", "a#{b}c"},
          {kScss, "#{a}", "#{a}"},
          {kScss, "-#{a}", "-#{a}"},
          {kScss, "--a", "--a"},
          {kScss, "\\61 b", "ab"},
          {kScss, "null", "#null"},
          {kScss, "true false", "(space #true #false)"},
          {kScss, "Null", "Null"},
          {kScss, "TRUE", "TRUE"},
          {kScss, "true(1)", "true(1)"},
          {kScss, "not 1", "(not 1)"},
          {kScss, "not(1)", "(not (paren 1))"},
          {kScss, "NOT 1", "(space NOT 1)"},
          {kScss, "if(a, b, c)", "if(a, b, c)"},
          {kScss, "if (a)", "(space if (paren a))"},
          {kScss, "If(a)", "If(a)"},
          {kScss, "&", "&"},
          {kScss, "& a", "(space & a)"},
          {kScss, "u+0-7F", "u+0-7F"},
          {kScss, "U+4??", "U+4??"},
          {kScss, "u+1234567", "error: Expected at most 6 digits. @ 1:1"},
          {kScss, "u+12g", "error: Expected end of identifier. @ 1:5"},
          {kScss, "u+", "error: Expected hex digit or \"?\". @ 1:2"},
          {kScss, "u+ ", "error: Expected hex digit or \"?\". @ 1:3"},
          {kScss, "u+1-x", "error: Expected hex digit. @ 1:5"},
          {kScss, "u+1-1234567", "error: Expected at most 6 digits. @ 1:5"},
          {kScss, "up", "up"},
      },
      expression);
}

TEST(ExpressionParser, Colors) {
  // Three or four digits are doubled: "#abc" is aa bb cc, or 170 187 204, and the fourth digit in
  // "#abcd" gives dd, 221 of 255, or 0.8666666667. The source spelling is kept beside the
  // channels, also for names, which match in any case. A digit right after "#" commits to a color,
  // so "#12345" fails for want of a sixth digit; with a letter first, "#abcde" falls back to a
  // plain word.
  test::check_cases(
      {
          {kScss, "#abc", "color(170 187 204 1 '#abc')"},
          {kScss, "#abcd", "color(170 187 204 0.8666666667 '#abcd')"},
          {kScss, "#aabbccdd", "color(170 187 204 0.8666666667 '#aabbccdd')"},
          {kScss, "#AbCdEf", "color(171 205 239 1 '#AbCdEf')"},
          {kScss, "#123", "color(17 34 51 1 '#123')"},
          {kScss, "#abcde", "#abcde"},
          {kScss, "#12345", "error: Expected hex digit. @ 1:6"},
          {kScss, "#12345 ", "error: Expected hex digit. @ 1:7"},
          {kScss, "#1", "error: Expected hex digit. @ 1:2"},
          {kScss, "#1234567", "error: Expected hex digit. @ 1:8"},
          {kScss, "#foo", "#foo"},
          {kScss, "#{$a}b", "#{$a}b"},
          {kScss, "#a#{1}", "#a#{1}"},
          {kScss, "RED", "color(255 0 0 1 'RED')"},
          {kScss, "Red red", "(space color(255 0 0 1 'Red') color(255 0 0 1 'red'))"},
          {kScss, "transparent", "color(0 0 0 0 'transparent')"},
          {kScss, "rebeccapurple", "color(102 51 153 1 'rebeccapurple')"},
          {kScss, "grey", "grey"},
          {kScss, "cyan", "cyan"},
          {kScss, "red(1)", "red(1)"},
      },
      expression);
}

TEST(ExpressionParser, VariablesAndNamespaces) {
  // Private members, those starting with an underscore here, are refused behind a namespace. The
  // place differs: for a function it is the member name, for a variable the start of the whole
  // expression. After "a.b" a parenthesis must follow, so "a.b.c" fails at the second dot.
  test::check_cases(
      {
          {kScss, "$a_b", "$a-b"},
          {kScss, "math.$pi", "math.$pi"},
          {kScss, "math.div(1, 2)", "math.div(1, 2)"},
          {kScss, "m._x", "error: Private members can't be accessed from outside their modules. @ 1:3"},
          {kScss, "m.$_x", "error: Private members can't be accessed from outside their modules. @ 1:1"},
          {kScss, "a.b.c", "error: expected \"(\". @ 1:4"},
          {kScss, "a#{b}.c", "error: Interpolation isn't allowed in namespaces. @ 1:1"},
          {kScss, "$", "error: Expected identifier. @ 1:1"},
          {kScss, "$ a", "error: Expected identifier. @ 1:2"},
      },
      expression);
}

TEST(ExpressionParser, FunctionCallsAndSpecials) {
  // A url() body is first tried as raw text, with blanks at both ends dropped. If that does not
  // work, as for "a b", it is read as a call with normal arguments. Special names are lower-cased,
  // so "URL(x)" shows as "url(x)", and without a parenthesis "element" and "progid" are plain
  // words. A name with interpolation is shown with "css:", since it is kept as a plain CSS call.
  test::check_cases(
      {
          {kScss, "foo_bar(1)", "foo-bar(1)"},
          {kScss, "f()", "f()"},
          {kScss, "#{f}(1)", "css:#{f}(1)"},
          {kScss, "url(a.png)", "url(a.png)"},
          {kScss, "url( a.png )", "url(a.png)"},
          {kScss, "URL(x)", "url(x)"},
          {kScss, "url($x)", "url($x)"},
          {kScss, "url(#{$x}.png)", "url(#{$x}.png)"},
          {kScss, "url(a b)", "url((space a b))"},
          {kScss, "-webkit-calc(1px + 2px)", "-webkit-calc(1px + 2px)"},
          {kScss, "ELEMENT(#a)", "element(#a)"},
          {kScss, "expression(a(b))", "expression(a(b))"},
          {kScss, "progid:DXImageTransform.Microsoft.gradient(x=1)",
           "progid:DXImageTransform.Microsoft.gradient(x=1)"},
          {kScss, "progid", "progid"},
          {kScss, "element", "element"},
      },
      expression);
}

TEST(ExpressionParser, PlainCss) {
  // Plain CSS rejects Sass operators at the operator itself, but a slash is still accepted. Words
  // that are operators or values in SCSS turn into ordinary words: "a and b" is a list of three,
  // and "true null red" keeps its names, though "#abc" is still a color. "-a" is an identifier and
  // passes; "- a" is an operator and fails.
  test::check_cases(
      {
          {kCss, "a + b", "error: Operators aren't allowed in plain CSS. @ 1:3"},
          {kCss, "a/b", "(/ a b)"},
          {kCss, "1/2", "(slash 1 2)"},
          {kCss, "a and b", "(space a and b)"},
          {kCss, "a or b", "(space a or b)"},
          {kCss, "$a", "error: Sass variables aren't allowed in plain CSS. @ 1:1"},
          {kCss, "(a)", "error: Parentheses aren't allowed in plain CSS. @ 1:1"},
          {kCss, "&", "error: The parent selector isn't allowed in plain CSS. @ 1:1"},
          {kCss, "-a", "-a"},
          {kCss, "- a", "error: Operators aren't allowed in plain CSS. @ 1:1"},
          {kCss, "+ a", "error: Operators aren't allowed in plain CSS. @ 1:1"},
          {kCss, "/ a", "(udiv a)"},
          {kCss, "#{a}", "error: Interpolation isn't allowed in plain CSS. @ 1:3"},
          {kCss, "\"a#{b}\"", "error: Interpolation isn't allowed in plain CSS. @ 1:5"},
          {kCss, "a // b", "error: Silent comments aren't allowed in plain CSS. @ 1:3"},
          {kCss, "true null red", "(space true null red)"},
          {kCss, "not a", "(space not a)"},
          {kCss, "a = b", "error: expected \"=\". @ 1:4"},
          {kCss, "a == b", "error: Operators aren't allowed in plain CSS. @ 1:3"},
          {kCss, "#abc", "color(170 187 204 1 '#abc')"},
      },
      expression);
  // The single "=" depends on the caller's flag and not on the syntax, so plain CSS accepts it
  // here although the table above rejects it.
  test::check_cases({{kCss, "a = b", "(= a b)"}}, expression_single_equals);
}

TEST(ExpressionParser, IndentedSyntax) {
  // A line break ends the expression even inside parentheses or a comment, so "(1,\n2)" misses its
  // closing parenthesis. The last row is the same source in SCSS, where the break is mere white
  // space.
  test::check_cases(
      {
          {kSass, "a\nb", "a | \nb"},
          {kSass, "(1,\n2)", "error: expected \")\". @ 1:4"},
          {kSass, "a /* c\n */ b", "error: expected */. @ 1:7"},
          {kSass, "1 + 2", "(+ 1 2)"},
          {kScss, "(1,\n2)", "(comma 1 2)"},
      },
      expression);
}

// Reads an argument list by itself, starting at its "(", so that the mixin and function readings
// can be set side by side.
Result<std::string> arguments(ValueParser& p, bool for_mixin) {
  ArgumentInvocation args = TOVIN_TRY(p.parse_argument_invocation(for_mixin, false));
  return test::show(args);
}

TEST(ExpressionParser, ArgumentInvocations) {
  // Arguments are shown grouped by kind and not in source order: "f($a..., 1)" comes out as "f(1,
  // $a...)". Names are compared after underscores become hyphens, so $a_b and $a-b collide, and
  // the error points at the second one. A trailing comma is dropped except in var(), where it
  // stands for an empty second argument.
  test::check_cases(
      {
          {kScss, "f($a, $b: 2)", "f($a, $b: 2)"},
          {kScss, "f($b: 2, 1)", "error: Positional arguments must come before keyword arguments. @ 1:10"},
          {kScss, "f($a: 1, $a: 2)", "error: Duplicate argument. @ 1:10"},
          {kScss, "f($a_b: 1, $a-b: 2)", "error: Duplicate argument. @ 1:12"},
          // Past eight names the names go into a set: repeats of the first and of the last.
          {kScss, "f($a: 1, $b: 2, $c: 3, $d: 4, $e: 5, $f: 6, $g: 7, $h: 8, $i: 9, $a: 0)",
           "error: Duplicate argument. @ 1:66"},
          {kScss, "f($a: 1, $b: 2, $c: 3, $d: 4, $e: 5, $f: 6, $g: 7, $h: 8, $i: 9, $j: 10, $i: 0)",
           "error: Duplicate argument. @ 1:74"},
          {kScss, "f($a: 1, $b: 2, $c: 3, $d: 4, $e: 5, $f: 6, $g: 7, $h: 8, $i: 9)",
           "f($a: 1, $b: 2, $c: 3, $d: 4, $e: 5, $f: 6, $g: 7, $h: 8, $i: 9)"},
          {kScss, "f($b: 1, $a: 2)", "f($b: 1, $a: 2)"},
          {kScss, "f($args...)", "f($args...)"},
          {kScss, "f($a..., $kw...)", "f($a..., $kw...)"},
          {kScss, "f($a..., $kw..., 1)", "error: expected \")\". @ 1:16"},
          {kScss, "f($a.., 1)", "error: expected \".\". @ 1:7"},
          {kScss, "f($a..., 1)", "f(1, $a...)"},
          {kScss, "f(a=b)", "f((= a b))"},
          {kScss, "f(a, b,)", "f(a, b)"},
          {kScss, "f(a,)", "f(a)"},
          {kScss, "f(,)", "error: expected \")\". @ 1:3"},
          {kScss, "f( a , b )", "f(a, b)"},
          {kScss, "f(a", "error: expected \")\". @ 1:3"},
          {kScss, "var(--a,)", "var(--a, )"},
          {kScss, "var(--a, )", "var(--a, )"},
          {kScss, "var(--a)", "var(--a)"},
          {kScss, "foo(--a,)", "foo(--a)"},
          {kScss, "if($a, 1, 2)", "if($a, 1, 2)"},
          {kScss, "if($a: 1)", "if($a: 1)"},
          {kScss, "f(1 2, 3 4)", "f((space 1 2), (space 3 4))"},
          {kScss, "f((a, b))", "f((comma a b))"},
          {kScss, "f(1/2)", "f((slash 1 2))"},
      },
      expression);
  // With for_mixin set, a single "=" is not an operator, so "(a=b)" fails asking for the second
  // one; the call reading further down accepts the same text.
  auto mixin_args = [](ValueParser& p) { return arguments(p, true); };
  auto call_args = [](ValueParser& p) { return arguments(p, false); };
  test::check_cases(
      {
          {kScss, "(a=b)", "error: expected \"=\". @ 1:4"},
          {kScss, "(a==b)", "((== a b))"},
          {kScss, "($a: 1, $rest...)", "($a: 1, $rest...)"},
          {kScss, "()", "()"},
      },
      mixin_args);
  test::check_cases({{kScss, "(a=b)", "((= a b))"}}, call_args);
}

// A stop test ends the expression; holding at once, it is an error.
TEST(ExpressionParser, StopTest) {
  // Stops in front of a brace, which stays unread and so shows after the bar in the expected text.
  auto until_brace = [](ValueParser& p) -> Result<std::string> {
    // A stop test may return a plain bool.
    Located<AstExpr> e = TOVIN_TRY(p.parse_expression([&p] { return p.lexer().next_is('{'); }));
    return test::show(e.node);
  };
  test::check_cases(
      {
          {kScss, "a b {", "(space a b) | {"},
          {kScss, "{", "error: Expected expression. @ 1:1"},
      },
      until_brace);
  // Stops at a comma of the outer level alone. In "[a, b], c" the first comma belongs to the
  // bracketed list and is read with it.
  auto until_comma = [](ValueParser& p) -> Result<std::string> {
    Located<AstExpr> e = TOVIN_TRY(p.parse_expression_until_comma());
    return test::show(e.node);
  };
  test::check_cases(
      {
          {kScss, "a b, c", "(space a b) | , c"},
          {kScss, "[a, b], c", "([comma] a b) | , c"},
      },
      until_comma);
}

TEST(ExpressionParser, Spans) {
  auto span_of = [](ValueParser& p) -> Result<std::string> {
    Located<AstExpr> e = TOVIN_TRY(p.parse_expression());
    // Spans count from the start of the source map, so the start of the source is subtracted to
    // get plain offsets. The lexer's span still begins there after the parse; were it the reading
    // position, "1 + 2" could not give 0-5.
    uint32_t base = p.lexer().span().begin;
    return std::to_string(e.span.begin - base) + "-" + std::to_string(e.span.end - base);
  };
  // Parentheses around one value are left out of the span, so "(a)" gives 1-2, while a list takes
  // them in and "(a, b)" gives 0-6. Blanks after the expression are not covered, as "foo(1)  "
  // shows.
  test::check_cases(
      {
          {kScss, "1 + 2", "0-5"},
          {kScss, "(a)", "1-2"},
          {kScss, "(a, b)", "0-6"},
          {kScss, "a, b", "0-4"},
          {kScss, "foo(1)  ", "0-6"},
          {kScss, "\"abc\"", "0-5"},
          {kScss, "-x", "0-2"},
      },
      span_of);
}

// The full debug text, spans included (the source starts at position 1 of the source map).
TEST(ExpressionParser, DebugText) {
  // Writes the Located wrapper and not just the node, so the outermost span is part of the
  // comparison.
  auto debug = [](ValueParser& p) -> Result<std::string> {
    Located<AstExpr> e = TOVIN_TRY(p.parse_expression());
    std::string out;
    e.write_debug(out);
    return out;
  };
  // Positions are one more than the byte index, and ends are exclusive: the eight bytes of
  // "10px/5px" run from 1 to 9. In the second row the quoted string starts at index 3, hence 4,
  // and the 1 inside it sits at index 7, hence 8 to 9.
  test::check_cases(
      {
          {kScss, "10px/5px",
           "Located { node: BinaryOp(BinaryOpExpr { lhs: Number { n: Number( 10 ), unit: Px }, op: Div, rhs: Number { "
           "n: Number( 5 ), unit: Px }, allows_slash: true, span: SourceSpan { begin: 1, end: 9 } }), span: "
           "SourceSpan { begin: 1, end: 9 } }"},
          {kScss, "a, \"b#{1}\"",
           "Located { node: List(ListExpr { elems: [Located { node: String(StringExpr(Interpolation { contents: "
           "[String(\"a\")] }, None), SourceSpan { begin: 1, end: 2 }), span: SourceSpan { begin: 1, end: 2 } }, "
           "Located { node: String(StringExpr(Interpolation { contents: [String(\"b\"), Expr(Located { node: Number { "
           "n: Number( 1 ), unit: None }, span: SourceSpan { begin: 8, end: 9 } })] }, Quoted), SourceSpan { begin: 4, "
           "end: 11 }), span: SourceSpan { begin: 4, end: 11 } }], separator: Comma, brackets: None }), span: "
           "SourceSpan { begin: 1, end: 11 } }"},
          {kScss, "f($a: 1)",
           "Located { node: FunctionCall(FunctionCallExpr { namespace: None, name: Identifier(\"f\"), arguments: "
           "ArgumentInvocation { positional: [], named: {Identifier(\"a\"): Number { n: Number( 1 ), unit: None }}, "
           "rest: None, keyword_rest: None, span: SourceSpan { begin: 2, end: 9 } }, span: SourceSpan { begin: 1, end: "
           "9 } }), span: SourceSpan { begin: 1, end: 9 } }"},
      },
      debug);
}

// The slash-form re-read reads a parenthesised expression again; nested, each level must not
// double the work.
TEST(ExpressionParser, NestedReReadIsNotExponential) {
  // Thirty levels are enough to tell the two behaviours apart: if each level read its inside
  // twice, the innermost text would be read about a billion times.
  std::string nested = "x y";
  for (int i = 0; i < 30; ++i) nested = "(" + nested + ") y";
  nested = "(" + nested + ")";
  std::string calls = "x y";
  // The same nesting through call arguments, which are reached by another path than parentheses.
  for (int i = 0; i < 30; ++i) calls = "f(" + calls + ") y";
  calls = "(" + calls + ")";
  for (const std::string& input : {nested, calls}) {
    auto begin = std::chrono::steady_clock::now();
    std::string result = test::parse_expr(kScss, input);
    auto elapsed = std::chrono::steady_clock::now() - begin;
    // The bound is generous on purpose: doubled work would miss it by far, and a slow machine
    // should still meet it.
    EXPECT_LT(elapsed, std::chrono::seconds(2));
    EXPECT_EQ(result.find("error"), std::string::npos) << result;
    // A bar would mean that the parse ended early, and an early end could also be fast.
    EXPECT_EQ(result.find('|'), std::string::npos) << result;
  }
  // Small depths give the same tree as a reading without the memo would.
  EXPECT_EQ(test::parse_expr(kScss, "(((x y) y) y)"),
            "(paren (space (paren (space (paren (space x y)) y)) y))");
  // The inner list keeps its slash form, but the division whose left side is that parenthesised
  // list is an ordinary one.
  EXPECT_EQ(test::parse_expr(kScss, "((1/2 3)/4 5)"),
            "(paren (space (/ (paren (space (slash 1 2) 3)) 4) 5))");
  // A kept slash form inside the arguments and another beside the call, both within one pair of
  // parentheses.
  EXPECT_EQ(test::parse_expr(kScss, "(f(1/2 3) 1/2)"), "(paren (space f((space (slash 1 2) 3)) (slash 1 2)))");
}

TEST(ExpressionParser, DeepNestingFailsCleanly) {
  // The lambdas below use this without capturing it. That works because it is a const integer with
  // a constant initialiser; computed at run time, it would have to be captured.
  const size_t depth = 100000;
  // One input for each construct that nests by recursion. The first two are balanced. The call,
  // string and map inputs are left open, so a parser that went to the end would complain about the
  // missing close instead. The blank in "- " matters, since a run of bare hyphens would be one
  // identifier.
  std::vector<std::string> inputs = {
      std::string(depth, '(') + "1" + std::string(depth, ')'),
      std::string(depth, '[') + "1" + std::string(depth, ']'),
      [] {
        std::string s;
        for (size_t i = 0; i < depth; ++i) s += "- ";
        return s + "a";
      }(),
      [] {
        std::string s;
        for (size_t i = 0; i < depth; ++i) s += "not ";
        return s + "a";
      }(),
      [] {
        std::string s;
        for (size_t i = 0; i < depth; ++i) s += "f(";
        return s;
      }(),
      [] {
        std::string s;
        for (size_t i = 0; i < depth; ++i) s += "\"#{";
        return s;
      }(),
      [] {
        std::string s;
        for (size_t i = 0; i < depth; ++i) s += "(a: ";
        return s;
      }(),
  };
  for (const std::string& input : inputs) {
    // Just the first ten bytes name the input, as each one is hundreds of thousands of bytes long.
    SCOPED_TRACE(input.substr(0, 10));
    std::string result = test::parse_expr(kScss, input);
    // Searching backwards from position 0 tests whether the text starts with the message. The
    // position behind it is left out of the check.
    EXPECT_EQ(result.rfind("error: Nesting too deep.", 0), 0u) << result.substr(0, 200);
  }
  // The limit itself parses, on a stack as large as a compile's.
  const uint32_t limit = ValueParser::kMaxNestingDepth - 1;
  std::string at_limit;
  // Legal nesting this deep still recurses level by level, which may need more stack than the test
  // thread has. The result is handed out through the captured reference and checked after the call
  // returns.
  run_on_large_stack([&] { at_limit = test::parse_expr(kScss, std::string(limit, '(') + "1" + std::string(limit, ')')); });
  EXPECT_EQ(at_limit.find("error"), std::string::npos) << at_limit.substr(0, 200);
}

}  // namespace
}  // namespace tovin::expression_parser_test
