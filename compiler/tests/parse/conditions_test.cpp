// Parse-time readers of @supports conditions, @media query lists and import modifiers.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "error/sass_error.h"
#include "parse/conditions/import_modifiers_reader.h"
#include "parse/conditions/media_query_reader.h"
#include "parse/conditions/supports_condition_reader.h"
#include "parse/query_parser.h"
#include "parse/stylesheet_parser.h"
#include "support/text_at_offset_support.h"

namespace tovin::conditions_test {
namespace {

using test::expect_failure;
using test::Failure;
using test::kBase;
using test::trace;

// The span starts at kBase while the lexer's cursor counts from zero. Expected cursors are
// therefore plain offsets into the input, and expected spans have kBase added.
ValueParser parser(std::string_view input, InputSyntax syntax = InputSyntax::Scss) {
  SourceSpan span(kBase, kBase + static_cast<uint32_t>(input.size()));
  return ValueParser(Lexer::new_from_string(input, span).take_value(), syntax);
}

// The empty span given to the reader is deliberately recognisable: SupportsPartSpan looks for it
// on the supports() part of the result.
Result<std::optional<Interpolation>> import_modifiers(ValueParser& p) {
  return ImportModifiersReader(p, SourceSpan::empty_at(kBase)).parse_import_modifiers();
}

// Declared ahead because the expression and interpolation overloads call each other: a string
// literal holds an interpolation, which in turn holds expressions.
void render(std::string& out, const Interpolation& interpolation);

// Compact forms: unquoted strings as their text, variables as $name, other expressions by
// their debug text.
void render(std::string& out, const AstExpr& expr) {
  // The quotes are added without escaping the text, which is enough to tell a quoted string from
  // an unquoted one in an expectation.
  if (const auto* s = expr.get_if<StringLiteral>()) {
    if (s->value.quotes == QuoteKind::Quoted) out += '"';
    render(out, s->value.text);
    if (s->value.quotes == QuoteKind::Quoted) out += '"';
  } else if (const auto* v = expr.get_if<VariableExpr>()) {
    out += '$';
    out += v->name.node.as_str();
  } else {
    expr.write_debug(out);
  }
}

// Needed before the interpolation overload below, which meets supports conditions among its parts.
void render(std::string& out, const AstSupportsCondition& c);

// Text parts are copied as they are and embedded nodes are put in braces, so an expectation shows
// where the parser kept a node instead of text: "({min-width}: {$w})" has two nodes, joined by
// text. A part that isn't text is taken to hold an expression and is dereferenced without a check.
void render(std::string& out, const Interpolation& interpolation) {
  for (const InterpolationPart& part : interpolation.contents) {
    if (std::optional<std::string_view> text = part.as_string()) {
      // A supports condition can itself be an expression node, as in import modifiers. It is
      // tested for first so that it gets the tree form and not its debug text.
      out += *text;
    } else if (const auto* supports = part.as_expr()->node.get_if<AstSupportsCondition>()) {
      out += "{";
      render(out, *supports);
      out += "}";
    } else {
      out += "{";
      render(out, part.as_expr()->node);
      out += "}";
    }
  }
}

// Each case writes its label with an opening parenthesis, and the line after the switch closes it.
// A new kind has to do the same or the parentheses in the output won't balance. Nested conditions
// go through this function again, so "not (a: b)" gives Not(Decl(a = b)).
void render(std::string& out, const AstSupportsCondition& c) {
  switch (c.kind()) {
    case AstSupportsCondition::Kind::Anything:
      out += "Anything(";
      render(out, c.get_if<SupportsAnything>()->contents);
      break;
    case AstSupportsCondition::Kind::Declaration:
      out += "Decl(";
      render(out, c.get_if<SupportsDeclaration>()->name);
      out += " = ";
      render(out, c.get_if<SupportsDeclaration>()->value);
      break;
    case AstSupportsCondition::Kind::Function:
      out += "Fn(";
      render(out, c.get_if<SupportsFunction>()->name);
      out += " | ";
      render(out, c.get_if<SupportsFunction>()->args);
      break;
    case AstSupportsCondition::Kind::Interpolation:
      out += "Interp(";
      render(out, c.get_if<SupportsInterpolation>()->expr);
      break;
    case AstSupportsCondition::Kind::Negation:
      out += "Not(";
      render(out, *c.get_if<SupportsNegation>()->condition);
      break;
    case AstSupportsCondition::Kind::Operation: {
      const auto* o = c.get_if<SupportsOperation>();
      out += "Op(";
      render(out, *o->left);
      // A missing operator shows as "?", so the mismatch is visible in the test output.
      out += " " + std::string(o->operator_.value_or("?")) + " ";
      render(out, *o->right);
      break;
    }
  }
  out += ")";
}

// Overload resolution picks the renderer from the argument's type, so the same call serves
// conditions and interpolations.
template <class T>
std::string rendered(const T& value) {
  std::string out;
  render(out, value);
  return out;
}

// ---- @supports ---------------------------------------------------------------------------

TEST(SupportsCondition, Trees) {
  // The cursor is the offset at which the reader stopped, which shows what it left for its caller.
  struct Case {
    std::string input, expected;
    uint32_t cursor;
  };
  // A chain groups from the left, so three conditions give Op(Op(...) ...). The value of a custom
  // property is raw text with the blank after the colon kept: "(--x: {a b})" shows two spaces
  // after "=", one from the renderer and one from the value, while "(--x:#{$y})" shows one. A
  // leading interpolation in parentheses becomes an operand only if "and" or "or" follows; "(#{$a}
  // xyz)" is kept whole as Anything.
  std::vector<Case> cases = {
      {"(display: flex)", "Decl(display = flex)", 15},
      {"(--x: {a b})", "Decl(--x =  {a b})", 12},
      {"(--x:#{$y})", "Decl(--x = {$y})", 11},
      {"not (a: b)", "Not(Decl(a = b))", 10},
      {"NOT (a: b)", "Not(Decl(a = b))", 10},
      {"(not (a: b))", "Not(Decl(a = b))", 12},
      {"((a: b) or (c: d))", "Op(Decl(a = b) or Decl(c = d))", 18},
      {"(a: b) and (c: d) and (e: f)", "Op(Op(Decl(a = b) and Decl(c = d)) and Decl(e = f))", 28},
      {"(a: b) AND (c: d)", "Op(Decl(a = b) and Decl(c = d))", 17},
      {"(a: b) Or (c: d)", "Op(Decl(a = b) or Decl(c = d))", 16},
      {"selector(a > b)", "Fn(selector | a > b)", 15},
      {"#{$cond}", "Interp($cond)", 8},
      {"(#{$a} and (b: c))", "Op(Interp($a) and Decl(b = c))", 18},
      {"(#{$a} or (b: c) or (d: e))", "Op(Op(Interp($a) or Decl(b = c)) or Decl(d = e))", 27},
      {"(#{$a} xyz)", "Anything({$a} xyz)", 11},
      {"(foo bar)", "Anything(foo bar)", 9},
      {"(a: b) {", "Decl(a = b)", 7},  // whitespace after the chain is skipped
      {"not (a: b) and", "Not(Decl(a = b))", 10},  // nothing is read after a negation
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(trace(c.input));
    ValueParser p = parser(c.input);
    auto r = SupportsConditionReader(p).parse_supports_condition();
    // ASSERT_TRUE ends the test at the first failed parse, because value() below may be used only
    // on a success.
    ASSERT_TRUE(r.ok()) << r.error().message();
    EXPECT_EQ(rendered(r.value()), c.expected);
    EXPECT_EQ(p.lexer().cursor(), c.cursor);
  }
}

TEST(SupportsCondition, CustomPropertyValueSpansFromTheParenthesis) {
  ValueParser p = parser("(--x: a)");
  auto r = SupportsConditionReader(p).parse_supports_condition();
  ASSERT_TRUE(r.ok()) << r.error().message();
  // The value of a custom property isn't parsed as an expression but stored as an unquoted string
  // literal.
  const auto* literal = r.value().get_if<SupportsDeclaration>()->value.get_if<StringLiteral>();
  ASSERT_NE(literal, nullptr);
  EXPECT_EQ(literal->value.quotes, QuoteKind::None);
  // "(--x: a)" has eight characters and its closing parenthesis is at offset 7. The span thus
  // covers "(--x: a", although the value itself is only " a".
  EXPECT_EQ(literal->span, SourceSpan(kBase, kBase + 7));
}

TEST(SupportsCondition, Errors) {
  // A failure holds the message and the begin and end offsets in the input, the end exclusive:
  // "foo" fails over 0 to 3.
  struct Case {
    std::string input;
    Failure failure;
  };
  // The first operator of a chain fixes the rest: after "or" an "and" is refused, and the other
  // way round. A word that isn't "or" is checked against "and", which is why "xor" gets that
  // message. A bare "not" may only open a condition; as an operand it needs its own parentheses.
  // At the end of the input the error falls on the last character, so "(a: b" reports 4 to 5.
  std::vector<Case> cases = {
      {"(--x:)", {"Expected token.", 5, 6}},
      {"(not (a: b) )", {"expected \")\".", 11, 12}},
      {"(a: b) or (c: d) and (e: f)", {"Expected \"or\".", 16, 18}},
      {"(a: b) and (c: d) or (e: f)", {"Expected \"and\".", 17, 19}},
      {"(a: b) xor (c: d)", {"Expected \"and\".", 6, 8}},
      {"(a: b) and not (c: d)", {"\"not\" is not a valid identifier here.", 11, 14}},
      {"not not (a: b)", {"\"not\" is not a valid identifier here.", 4, 7}},
      {"foo", {"Expected @supports condition.", 0, 3}},
      {"(a + : b)", {"Expected expression.", 1, 5}},
      {"a: b", {"Expected @supports condition.", 0, 1}},
      {"(a: b", {"expected \")\".", 4, 5}},
      {"[a]", {"expected \"(\".", 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(trace(c.input));
    ValueParser p = parser(c.input);
    expect_failure(SupportsConditionReader(p).parse_supports_condition(), c.failure);
  }
}

TEST(SupportsCondition, PlainCss) {
  ValueParser ok = parser("(display: grid) and (not (a: b))", InputSyntax::Css);
  auto r = SupportsConditionReader(ok).parse_supports_condition();
  ASSERT_TRUE(r.ok()) << r.error().message();
  EXPECT_EQ(rendered(r.value()), "Op(Decl(display = grid) and Not(Decl(a = b)))");

  // The condition is complete before the comment, but the reader goes on to skip whitespace in
  // search of an operator, and that is where plain CSS refuses the comment, at offset 7.
  ValueParser comment = parser("(a: b) // c", InputSyntax::Css);
  expect_failure(SupportsConditionReader(comment).parse_supports_condition(),
                 {"Silent comments aren't allowed in plain CSS.", 7, 8});
  ValueParser interp = parser("#{a}", InputSyntax::Css);
  auto i = SupportsConditionReader(interp).parse_supports_condition();
  ASSERT_FALSE(i.ok());
  EXPECT_EQ(i.error().message(), "Interpolation isn't allowed in plain CSS.");
}

TEST(SupportsCondition, DeepNestingIsAnError) {
  // One level beyond the limit. The closing parentheses are supplied as well, so depth is the only
  // thing wrong with the input.
  const size_t depth = ValueParser::kMaxNestingDepth + 1;
  std::string input = std::string(depth, '(') + "a: b" + std::string(depth, ')');
  ValueParser p = parser(input);
  auto r = SupportsConditionReader(p).parse_supports_condition();
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().message(), "Nesting too deep.");

  // Negations nest through another path than plain parentheses and need their own check. This text
  // ends without a condition, so the message also shows that the limit was hit before the end of
  // the input.
  std::string nots;
  for (size_t i = 0; i < depth; ++i) nots += "(not ";
  ValueParser q = parser(nots);
  auto n = SupportsConditionReader(q).parse_supports_condition();
  ASSERT_FALSE(n.ok());
  EXPECT_EQ(n.error().message(), "Nesting too deep.");
}

// Every condition nested in a lone interpolation's operation first tries the rest of its text as
// a declaration. Read naively that is quadratic: the attempt of each level reads the text of
// every level inside it again, and kept what it read. The parentheses one attempt reads serve
// the attempts inside it, so time and memory stay linear in the text.
TEST(SupportsCondition, NestedOperationsAreReadOnce) {
  // Deep enough that rereading per level would show clearly, yet within the parser's nesting
  // limit, since the parse has to succeed.
  constexpr int kLevels = 250;
  std::string input;
  for (int i = 0; i < kLevels; ++i) input += "(#{a} and ";
  input += "(a:";
  // Nearly all of the input is this value: 160,000 of its 162,754 characters. One extra reading of
  // it therefore weighs far more than the 250 wrappers together.
  for (int i = 0; i < 80000; ++i) input += " 1";
  input += ")" + std::string(kLevels, ')');

  // The clock starts before the parser is built, so the limit covers setting up the lexer too.
  auto begin = std::chrono::steady_clock::now();
  ValueParser p = parser(input);
  auto r = SupportsConditionReader(p).parse_supports_condition();
  auto elapsed = std::chrono::steady_clock::now() - begin;
  ASSERT_TRUE(r.ok()) << r.error().message();
  EXPECT_LT(elapsed, std::chrono::seconds(2));
  // The long value is read a fixed number of times (by the attempts whose parentheses later
  // ones reuse, and for the declaration), not once per level: a tree of numbers takes about
  // twenty times their text, so once per level would be thousands of times the input.
  EXPECT_LT(p.arena().bytes_reserved(), 100 * input.size());

  // Walks down the right-hand operands: each of the 250 levels must be an operation with the
  // interpolation on its left and the next group on its right, and what remains at the end is the
  // innermost declaration.
  const AstSupportsCondition* c = &r.value();
  for (int i = 0; i < kLevels; ++i) {
    const auto* op = c->get_if<SupportsOperation>();
    ASSERT_NE(op, nullptr) << i;
    EXPECT_EQ(op->left->kind(), AstSupportsCondition::Kind::Interpolation);
    c = op->right;
  }
  const auto* declaration = c->get_if<SupportsDeclaration>();
  ASSERT_NE(declaration, nullptr);
  // Counts the list elements to show that reusing earlier readings didn't drop or repeat part of
  // the value.
  EXPECT_EQ(declaration->value.get<ListExpr>().elems.size(), 80000u);
}

// ---- @media ------------------------------------------------------------------------------

TEST(MediaQueryList, NormalisedText) {
  struct Case {
    std::string input, expected;
    uint32_t cursor;
  };
  // Keywords come out in lower case and blanks inside a feature are normalised, so "( min-width
  // :$w )" and "(min-width:   $w)" give the same text. After a leading media type "and" has two
  // spaces in front, which EvaluatedTextReadsBack shows to be harmless. "andx" isn't the keyword
  // but a second identifier. Whitespace before "{" is consumed, so the cursor for "screen, print
  // {" is 14, not 13.
  std::vector<Case> cases = {
      {"screen", "screen", 6},
      {"(a) , (b)", "({a}), ({b})", 9},
      {"(a),(b)", "({a}), ({b})", 7},
      {"screen and (min-width: $w)", "screen  and ({min-width}: {$w})", 26},
      {"(min-width:   $w)", "({min-width}: {$w})", 17},
      {"( min-width :$w )", "({min-width}: {$w})", 17},
      {"only screen and (color)", "only screen and ({color})", 23},
      {"not screen", "not screen", 10},
      {"not (color)", "not ({color})", 11},
      {"NOT (color)", "not ({color})", 11},
      {"screen AND not (color)", "screen  and not ({color})", 22},
      {"(a) and (b) and (c)", "({a}) and ({b}) and ({c})", 19},
      {"(a) OR (b)", "({a}) or ({b})", 10},
      {"((a) or (b))", "(({a}) or ({b}))", 12},
      {"(not (a))", "(not ({a}))", 9},
      {"(width >= $x)", "({width} >= {$x})", 13},
      {"($a <= width <= $b)", "({$a} <= {width} <= {$b})", 19},
      {"($a<width<$b)", "({$a} < {width} < {$b})", 13},
      {"($a > width >= $b)", "({$a} > {width} >= {$b})", 18},
      {"(width = $x)", "({width} = {$x})", 12},
      {"screen andx", "screen andx", 11},
      {"#{$t} and (c)", "{$t}  and ({c})", 13},
      {"screen and #{$c}", "screen  and {$c}", 16},
      {"screen, print {", "screen, print", 14},
      {"screen;", "screen", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(trace(c.input));
    ValueParser p = parser(c.input);
    auto r = MediaQueryReader(p).parse_media_query_list();
    ASSERT_TRUE(r.ok()) << r.error().message();
    EXPECT_EQ(rendered(r.value()), c.expected);
    EXPECT_EQ(p.lexer().cursor(), c.cursor);
  }
}

TEST(MediaQueryList, DoubleEqualsStaysInTheExpression) {
  ValueParser p = parser("(a == b)");
  auto r = MediaQueryReader(p).parse_media_query_list();
  ASSERT_TRUE(r.ok()) << r.error().message();
  // The three parts are the opening parenthesis, one expression and the closing parenthesis. A
  // single "=" would split the feature in two instead, as "(width = $x)" does in the table above.
  ASSERT_EQ(r.value().contents.size(), 3u);
  EXPECT_TRUE(r.value().contents[1].as_expr()->node.is<BinaryOpExpr>());
}

TEST(MediaQueryList, Errors) {
  struct Case {
    std::string input;
    Failure failure;
  };
  // Both comparisons of a range must point the same way: after "$a < width" the ">" at offset 12
  // can't continue it, so the reader wants the closing parenthesis there. "and" and "not" need
  // whitespace before a parenthesis, because a name directly followed by one reads as a function
  // call. That holds at the top level and inside parentheses.
  std::vector<Case> cases = {
      {"($a < width > $b)", {"expected \")\".", 12, 13}},
      {"screen and {", {"expected media condition in parentheses.", 10, 11}},
      {"screen and(c)", {"Expected whitespace.", 10, 11}},
      {"not(c)", {"Expected whitespace.", 3, 4}},
      {"(a) and(b)", {"Expected whitespace.", 7, 8}},
      {"(not(a))", {"Expected whitespace.", 4, 5}},
      {"(a", {"expected \")\".", 1, 2}},
      {"{", {"Expected identifier.", 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(trace(c.input));
    ValueParser p = parser(c.input);
    expect_failure(MediaQueryReader(p).parse_media_query_list(), c.failure);
  }
}

TEST(MediaQueryList, PlainCssAndIndented) {
  // Plain CSS takes the same query form as long as its values are plain. The interpolation that
  // SCSS accepts in place of a condition is refused below.
  ValueParser css = parser("screen and (min-width: 1px)", InputSyntax::Css);
  ASSERT_TRUE(MediaQueryReader(css).parse_media_query_list().ok());
  ValueParser interp = parser("screen and #{c}", InputSyntax::Css);
  auto i = MediaQueryReader(interp).parse_media_query_list();
  ASSERT_FALSE(i.ok());
  EXPECT_EQ(i.error().message(), "Interpolation isn't allowed in plain CSS.");

  // In the indented syntax whitespace stops at a newline.
  ValueParser sass = parser("screen\n  a", InputSyntax::Indented);
  auto r = MediaQueryReader(sass).parse_media_query_list();
  ASSERT_TRUE(r.ok()) << r.error().message();
  // Had the newline been skipped, the "a" on the next line would have been read as a second
  // identifier, as "andx" is in "screen andx".
  EXPECT_EQ(rendered(r.value()), "screen");
  EXPECT_EQ(sass.lexer().cursor(), 6u);
}

TEST(MediaQueryList, DeepNestingIsAnError) {
  const size_t depth = ValueParser::kMaxNestingDepth + 1;
  // The parentheses are balanced, so the message can come only from the depth, which is one beyond
  // the limit.
  std::string input = std::string(depth, '(') + "a" + std::string(depth, ')');
  ValueParser p = parser(input);
  auto r = MediaQueryReader(p).parse_media_query_list();
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().message(), "Nesting too deep.");
}

// What the parse-time text becomes after evaluation reads back with the query parser.
TEST(MediaQueryList, EvaluatedTextReadsBack) {
  // The text has the doubled space that the reader leaves after a media type, and the span covers
  // its 30 characters. Printing the parsed query gives a single space again.
  auto r = parse_media_query_list_text("screen  and (min-width: 100px)", SourceSpan(0, 30));
  ASSERT_TRUE(r.ok()) << r.error().message();
  ASSERT_EQ(r.value().size(), 1u);
  EXPECT_EQ(r.value()[0].to_string(), "screen and (min-width: 100px)");
}

// The rules that hold these preludes, read through the statement parser.
TEST(MediaQueryList, InMediaAndSupportsRules) {
  struct Case {
    InputSyntax syntax;
    std::string source;
    std::string expected;    // the query, or the supports condition
    std::string query_text;  // the source under the query span (media only)
  };
  // The CSS row stops at "{Number" because a number has no compact form in the renderer and falls
  // back to its longer debug text.
  std::vector<Case> cases = {
      {InputSyntax::Scss, "@media screen and (min-width: $w) { a { b: c } }", "screen  and ({min-width}: {$w})",
       "screen and (min-width: $w) "},
      {InputSyntax::Scss, "@media (a) , (b) {}", "({a}), ({b})", "(a) , (b) "},
      {InputSyntax::Css, "@media (min-width: 1px) { a { b: c } }", "({min-width}: {Number", "(min-width: 1px) "},
      {InputSyntax::Scss, "@supports not (a: b) { a { b: c } }", "Not(Decl(a = b))", ""},
      {InputSyntax::Css, "@supports (a: b) or selector(:is(a)) {}", "Op(Decl(a = b) or Fn(selector | :is(a)))", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(trace(c.source));
    SourceSpan span(kBase, kBase + static_cast<uint32_t>(c.source.size()));
    StylesheetParser p(Lexer::new_from_string(c.source, span).take_value(), c.syntax, "", nullptr,
                       SourceSpan::empty_at(kBase));
    auto r = p.parse_stylesheet();
    ASSERT_TRUE(r.ok()) << r.error().message();
    // Exactly one statement is expected, and this check must come before the first element is
    // taken.
    ASSERT_EQ(r.value()->body.size(), 1u);
    const AstStmt& stmt = r.value()->body[0];
    if (const auto* media = stmt.get_if<AstMedia>()) {
      // Only as much of the output as the expectation is long gets compared, which is what lets
      // the CSS row give just the start of a number's debug text.
      EXPECT_EQ(rendered(media->query).substr(0, c.expected.size()), c.expected);
      // Spans count from kBase, so it is subtracted before indexing the source. The span runs up
      // to the opening brace and takes in the blank before it, hence the trailing space in the
      // expected texts.
      EXPECT_EQ(c.source.substr(media->query_span.begin - kBase, media->query_span.length()), c.query_text);
    } else {
      const auto* supports = stmt.get_if<AstSupportsRule>();
      ASSERT_NE(supports, nullptr);
      EXPECT_EQ(rendered(supports->condition), c.expected);
    }
  }
}

// ---- Import modifiers --------------------------------------------------------------------

TEST(ImportModifiers, Text) {
  struct Case {
    std::string input, expected;
    uint32_t cursor;
  };
  // A bare declaration in supports() becomes a node without parentheses of its own,
  // "supports{Decl(...)}", while negations, operations and functions get them around the node:
  // "supports({Not(...)})". The arguments of layer() stay plain text. The semicolon is left
  // unread, so "screen, print;" stops at 13.
  std::vector<Case> cases = {
      {"supports(display: grid) screen;", "supports{Decl(display = grid)} screen", 30},
      {"supports(not (display: grid));", "supports({Not(Decl(display = grid))})", 29},
      {"supports((a: b) and (c: d))", "supports({Op(Decl(a = b) and Decl(c = d))})", 27},
      {"supports(selector(a > b))", "supports({Fn(selector | a > b)})", 25},
      {"supports(--x: a b)", "supports{Decl(--x =  a b)}", 18},
      {"layer(base) (min-width: $w);", "layer(base) ({min-width}: {$w})", 27},
      {"layer(a b, c) screen", "layer(a b, c) screen", 20},
      {"screen, print;", "screen, print", 13},
      {"screen and (color)", "screen and ({color})", 18},
      {"and(x)", "and ({x})", 6},
      {"(color), print", "({color}), print", 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(trace(c.input));
    ValueParser p = parser(c.input);
    auto r = import_modifiers(p);
    ASSERT_TRUE(r.ok()) << r.error().message();
    ASSERT_TRUE(r.value().has_value());
    EXPECT_EQ(rendered(*r.value()), c.expected);
    EXPECT_EQ(p.lexer().cursor(), c.cursor);
  }

  // With nothing to read the result is an empty optional, not an empty interpolation, and the
  // cursor doesn't move. The caller can then go on with the semicolon, the brace or the comma
  // before the next import.
  for (std::string_view none : {";", "", ", 'b'", "{"}) {
    SCOPED_TRACE(trace(none));
    ValueParser p = parser(none);
    auto r = import_modifiers(p);
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(r.value().has_value());
    EXPECT_EQ(p.lexer().cursor(), 0u);
  }
}

TEST(ImportModifiers, SupportsPartSpan) {
  ValueParser p = parser("supports(a: b)");
  auto r = import_modifiers(p);
  ASSERT_TRUE(r.ok()) << r.error().message();
  // The two parts are the text "supports" and the condition node.
  ASSERT_EQ(r.value()->contents.size(), 2u);
  // The node carries the span that was handed to the reader, not the place of "(a: b)" in the
  // text, so an error reported on it points wherever the caller chose.
  EXPECT_EQ(r.value()->contents[1].as_expr()->span, SourceSpan::empty_at(kBase));
}

TEST(ImportModifiers, Errors) {
  struct Case {
    std::string input;
    Failure failure;
  };
  // Text in supports() that starts with a plain name must be a declaration, so "supports(a)" asks
  // for a colon at offset 10, where the parenthesis closes. The whitespace rule after "and" is the
  // same as for media queries and gives the same error at 7.
  std::vector<Case> cases = {
      {"supports(a)", {"expected \":\".", 10, 11}},
      {"supports((a: b)", {"expected \")\".", 14, 15}},
      {"layer(a", {"expected \")\".", 6, 7}},
      {"(a) and(b)", {"Expected whitespace.", 7, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(trace(c.input));
    ValueParser p = parser(c.input);
    expect_failure(import_modifiers(p), c.failure);
  }
}

}  // namespace
}  // namespace tovin::conditions_test
