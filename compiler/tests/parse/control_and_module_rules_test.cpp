// @if, @each, @for, @while, @function, @mixin, @include, @content, parameter lists, @use,
// @forward and @import: each form against its statement debug text, each message against
// where it is reported.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ast/ast.h"
#include "error/sass_error.h"
#include "source/source_map.h"
#include "lexer/lexer.h"
#include "parse/stylesheet_parser.h"
#include "utils/debug_text.h"

namespace tovin::control_and_module_rules_test {
namespace {

// The tables pair a source with one of these two syntaxes. The trace text compares with kCss and
// calls anything else "scss", so a third syntax added here would be mislabelled in failure output.
constexpr InputSyntax kScss = InputSyntax::Scss;
constexpr InputSyntax kCss = InputSyntax::Css;

// Keeps the source map, the file and the parse outcome together, because the spans in a tree or an
// error are bare positions that mean something only beside the file they came from. Result is
// declared last and so is destroyed first, while the map and file are still there.
struct Parsed {
  SourceMap map;
  SourceFilePtr file;
  // Starts out as a failure, so a Parsed that parse() has not yet filled in cannot be mistaken for
  // a successful parse.
  Result<StylesheetPtr> result = ErrorPtr(SassError::from_text("not parsed", {}));
};

// Runs the lexer and stylesheet parser over one in-memory source. Success is not asserted here:
// the outcome goes back in result, since half the tables want an error. The parser is a local and
// is gone on return, so callers work from the tree or error together with the file and map held
// beside it.
std::unique_ptr<Parsed> parse(InputSyntax syntax, std::string_view source) {
  auto parsed = std::make_unique<Parsed>();
  parsed->file = parsed->map.add_file("stdin", std::string(source));
  Result<Lexer> lexer = Lexer::from_file(*parsed->file);
  // A lexer that cannot be built is recorded as a test failure, but EXPECT does not stop the
  // function, so the next statement still takes the value.
  EXPECT_TRUE(lexer.ok());
  StylesheetParser parser(std::move(lexer).take_value(), syntax, "stdin", nullptr,
                          SourceSpan::empty_at(parsed->file->begin()));
  parsed->result = parser.parse_stylesheet();
  return parsed;
}

// Turns a span into the source text under it. Span positions count from the start of the source
// map and not of the file, hence the subtraction: in a file that begins at 1, the span 10 to 12 is
// two bytes from index 9. The span has to belong to this file.
std::string span_text(const SourceFile& file, SourceSpan span) {
  return file.text().substr(span.begin - file.begin(), span.length());
}

// The debug text with every span written as @ and the source text it covers, quoted.
std::string with_span_texts(std::string_view debug, const SourceFile& file) {
  // Has to match what a span's debug text begins with, to the byte. If that format changes,
  // nothing is found here, the numbers stay in the text and the comparisons with at() fail.
  static constexpr std::string_view kOpen = "SourceSpan { begin: ";
  std::string out;
  size_t pos = 0;
  while (true) {
    size_t at = debug.find(kOpen, pos);
    if (at == std::string_view::npos) break;
    // Text between two spans is copied unchanged, so just the spans differ from the real debug
    // text.
    out.append(debug, pos, at - pos);
    size_t cursor = at + kOpen.size();
    // The two numbers are read digit by digit. The digit loops stop at the separator after each
    // number, and the separators are skipped by length without being compared, so this relies on
    // the exact layout "SourceSpan { begin: 1, end: 3 }". Over a file "ab;" that begins at 1, that
    // span becomes @"ab".
    uint32_t begin = 0, end = 0;
    while (debug[cursor] >= '0' && debug[cursor] <= '9') begin = begin * 10 + (debug[cursor++] - '0');
    cursor += std::string_view(", end: ").size();
    while (debug[cursor] >= '0' && debug[cursor] <= '9') end = end * 10 + (debug[cursor++] - '0');
    cursor += std::string_view(" }").size();
    out += '@';
    // Quoting goes through debug_quoted, the same function q() uses, so a source text with quotes
    // or line breaks is escaped alike in the actual and the expected text.
    debug_quoted(out, span_text(file, SourceSpan(begin, end)));
    // The search goes on behind the span just replaced. Output goes to a separate string, so
    // inserted source text is not itself searched for spans.
    pos = cursor;
  }
  // Copies what follows the last span, or the whole text when there was none.
  out.append(debug, pos);
  return out;
}

// The statements, one debug text a line.
std::string body_text(const Parsed& p) {
  // Needs a successful parse, since it reads the value of the result. The line break is put in
  // front of each statement after the first, so there is none at the end and an empty stylesheet
  // gives an empty string. Spans are replaced once, over the joined text.
  std::string debug;
  for (const AstStmt& stmt : p.result.value()->body) {
    if (!debug.empty()) debug += '\n';
    stmt.write_debug(debug);
  }
  return with_span_texts(debug, *p.file);
}

// ---- Pieces of expected debug text ---------------------------------------------------------

std::string q(std::string_view text) {
  // Quotes by the printer's own rules, so expected texts need no hand-written escapes for the
  // names and sources passed in.
  std::string out;
  debug_quoted(out, text);
  return out;
}
// Builds the form that with_span_texts() leaves in place of a span; the two have to change
// together.
std::string at(std::string_view text) { return "@" + q(text); }
std::string id(std::string_view name) { return "Identifier(" + q(name) + ")"; }
// Covers unitless numbers alone, and takes the number as it is printed.
std::string num(std::string_view n) { return "Number { n: Number( " + std::string(n) + " ), unit: None }"; }
// The identifier leaves out the dollar sign while the span includes it: var("a") expects the name
// "a" over the source "$a". One argument serves both, so this fits names spelled the same in
// source and tree. A source "$b_c" would not fit, as its name prints as "b-c".
std::string var(std::string_view name) {
  return "Variable { name: Located { node: " + id(name) + ", span: " + at("$" + std::string(name)) +
         " }, namespace: None }";
}
// An unquoted identifier as an expression.
std::string word(std::string_view text) {
  // The text is used for the content and for the span, so the word must be written in the source
  // just as it is printed. "None" here is the quote kind, which tells it from a quoted string.
  return "String(StringExpr(Interpolation { contents: [String(" + q(text) + ")] }, None), " + at(text) + ")";
}
// An invocation without parentheses still has a span: the one byte found where "(" could have
// been. That is why callers pass ";" for "@include ns.m;", "{" before a content block and "}" for
// a @content that ends its block.
std::string no_args(std::string_view span) {
  return "ArgumentInvocation { positional: [], named: {}, rest: None, keyword_rest: None, span: " + at(span) + " }";
}
// The default is the full debug text of an expression, such as num("2"), and an empty one stands
// for a parameter without default.
std::string param(std::string_view name, std::string_view default_ = {}) {
  return "Argument { name: " + id(name) + ", default: " + (default_.empty() ? "None" : "Some(" + std::string(default_) + ")") +
         " }";
}
// Args is a list already joined with ", ", while rest is a bare name that gets wrapped here. With
// neither, the result is also what a mixin without parentheses is expected to hold.
std::string params(std::string_view args = {}, std::string_view rest = {}) {
  return "ArgumentDeclaration { args: [" + std::string(args) + "], rest: " +
         (rest.empty() ? "None" : "Some(" + id(rest) + ")") + " }";
}
// Node is finished debug text and span is raw source text, which gets quoted here; swapping them
// still compiles.
std::string located(std::string_view node, std::string_view span) {
  return "Located { node: " + std::string(node) + ", span: " + at(span) + " }";
}
// Expects one entry of a "with (...)" list. The value has to be a plain number, because n is used
// both as the printed number and as the source text of its span. Guarded stands for a !default
// flag after the value.
std::string configured(std::string_view name, std::string_view n, bool guarded) {
  return "ConfiguredVariable { name: " + located(id(name), "$" + std::string(name)) + ", expr: " + located(num(n), n) +
         ", is_guarded: " + (guarded ? "true" : "false") + " }";
}

// One accepted source and the tree it must give. The rows are aggregate-initialised, so the field
// order is the column order in the tables.
struct FormCase {
  InputSyntax syntax;
  std::string source;
  std::string expected;  // one debug text a statement, spans as their source text
};

// Parses the rows one by one and compares whole debug texts, so an unexpected field value or span
// shows up even where a row was written for something else. A row that differs is reported and the
// next one still runs; a row that fails to parse ends the table.
void check_forms(const std::vector<FormCase>& cases) {
  for (const FormCase& c : cases) {
    SCOPED_TRACE((c.syntax == kCss ? "css " : "scss ") + q(c.source));
    auto p = parse(c.syntax, c.source);
    // ASSERT and not EXPECT, because body_text() below reads the value. The streamed message is
    // evaluated only on failure, which is when there is an error to read.
    ASSERT_TRUE(p->result.ok()) << p->result.error().message();
    EXPECT_EQ(body_text(*p), c.expected);
  }
}

// One rejected source with the message and exact place expected. Line_column pins the start of the
// span and covered pins its end as well, so a span that starts right but runs too far still fails.
struct ErrorCase {
  InputSyntax syntax;
  std::string source;
  std::string message;
  std::string line_column;  // 1-based, where the span begins
  std::string covered;      // the source text of the span
};

// The counterpart of check_forms() for sources that must be rejected. The ASSERT checks guard what
// later lines read, and a failing one ends the table; a wrong message, place or text is reported
// and the loop goes on.
void check_errors(const std::vector<ErrorCase>& cases) {
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE((c.syntax == kCss ? "css " : "scss ") + q(c.source));
    auto p = parse(c.syntax, c.source);
    // If the source parsed after all, its tree is printed to show how it was read. The streamed
    // text is built only then, so body_text() is not called on a failed result.
    ASSERT_FALSE(p->result.ok()) << body_text(*p);
    const SassError& error = p->result.error();
    EXPECT_EQ(error.message(), c.message);
    // The span comes as a pointer and may be absent, so it is tested before the dereferences
    // below.
    ASSERT_NE(error.span(), nullptr);
    SourceLocation loc;
    ASSERT_TRUE(p->map.locate(*error.span(), loc));
    EXPECT_EQ(std::to_string(loc.begin_line + 1) + ":" + std::to_string(loc.begin_column + 1), c.line_column);
    EXPECT_EQ(span_text(*p->file, *error.span()), c.covered);
  }
}

// ---- Control flow ---------------------------------------------------------------------------

TEST(ControlFlowRules, Forms) {
  // Builds one condition with its block. The body is the debug text of its statements, and left
  // out it stands for an empty block.
  auto clause = [](std::string_view condition, std::string_view body = {}) {
    return "AstIfClause { condition: " + std::string(condition) + ", body: [" + std::string(body) + "] }";
  };
  // Else_clause is passed as complete text because two cases must stay apart: "None" when there is
  // no @else, and "Some([])" when there is one with an empty block.
  auto if_rule = [](std::string_view clauses, std::string_view else_clause) {
    return "If(AstIf { if_clauses: [" + std::string(clauses) + "], else_clause: " + std::string(else_clause) + " })";
  };
  // Expects a loop over $i with an empty body. The start is a plain number whose text doubles as
  // its span; the end takes node and span apart, so it can be a variable. Exclusive is true for
  // "to" and false for "through".
  auto for_rule = [](std::string_view from, std::string_view to, std::string_view to_span, bool exclusive) {
    return "For(AstFor { variable: " + located(id("i"), "$i") + ", from: " + located(num(from), from) +
           ", to: " + located(to, to_span) + ", is_exclusive: " + (exclusive ? "true" : "false") + ", body: [] })";
  };
  // "@elseif" and "@else if" add a clause to the same if_clauses list instead of nesting a second
  // @if in the else clause. So "@if $a {} @elseif b {} @else {}" gives two clauses and an empty
  // else. In the rows where the rule after the block is not an @else, the @if ends with "None" and
  // a second statement follows on its own line of the expected text.
  check_forms({
      {kScss, "@if $a {} @elseif b {} @else {}",
       if_rule(clause(var("a")) + ", " + clause(word("b")), "Some([])")},
      // "IF" after @else is a keyword in any case; a comment before @else is skipped.
      {kScss, "@if a {} /* c */ @else IF b {}", if_rule(clause(word("a")) + ", " + clause(word("b")), "None")},
      // "@ELSE" is a rule of its own, and the comment before it stays for the enclosing block.
      {kScss, "@if a {} /* c */ @ELSE {}",
       if_rule(clause(word("a")), "None") +
           "\nLoudComment(AstLoudComment { text: Interpolation { contents: [String(\"/* c */\")] }, span: " +
           at("/* c */") + " })\nUnknownAtRule(AstUnknownAtRule { name: Interpolation { contents: [String(\"ELSE\")] }, "
           "value: None, body: Some([]), span: " + at("@ELSE {}") + " })"},
      // "@else" ends at any byte that cannot go on a name; a rule whose name only starts
      // with it is a rule of its own.
      {kScss, "@if a {}@else{}", if_rule(clause(word("a")), "Some([])")},
      {kScss, "@if a {} @else-x {}",
       if_rule(clause(word("a")), "None") +
           "\nUnknownAtRule(AstUnknownAtRule { name: Interpolation { contents: [String(\"else-x\")] }, "
           "value: None, body: Some([]), span: " + at("@else-x {}") + " })"},
      {kScss, "@if a {} @else\u00e9 {}",
       if_rule(clause(word("a")), "None") +
           "\nUnknownAtRule(AstUnknownAtRule { name: Interpolation { contents: [String(\"else\u00e9\")] }, "
           "value: None, body: Some([]), span: " + at("@else\u00e9 {}") + " })"},
      {kScss, "@for $i from 1 through 3 {}", for_rule("1", num("3"), "3", false)},
      {kScss, "@for $i from 1 TO $n {}", for_rule("1", var("n"), "$n", true)},
      {kScss, "@each $k, $v in $map {}",
       "Each(AstEach { variables: [" + id("k") + ", " + id("v") + "], list: " + var("map") + ", body: [] })"},
      {kScss, "@while $a {}", "While(AstWhile { condition: " + var("a") + ", body: [] })"},
  });
}

TEST(ControlFlowRules, Errors) {
  // For a missing "from" or "in" the span starts at the blank before the keyword and runs through
  // the first byte that does not match. In "@for $i to 1 {}" that is " t" at column 8, where an
  // "f" was wanted. The misplaced @else is covered up to its brace, blank included.
  check_errors({
      {kScss, "@for $i from 1 {}", "Expected \"to\" or \"through\".", "1:16", "{"},
      {kScss, "@for $i to 1 {}", "Expected \"from\".", "1:8", " t"},
      {kScss, "@each $a on b {}", "Expected \"in\".", "1:9", " o"},
      // A bare @else is misplaced at the top level and in a function body alike.
      {kScss, "@else {}", "This at-rule is not allowed here.", "1:1", "@else "},
  });
}

TEST(ControlFlowRules, LongElseChainsAndDeepNesting) {
  // An @else if chain is read in a loop, so its length is not limited by the nesting depth.
  std::string chain = "@if a {}";
  // With the first @if this makes 2001 clauses, the number checked below. One level of recursion
  // per clause would show up here as a nesting error or a stack overflow.
  for (int i = 0; i < 2000; ++i) chain += " @else if b {}";
  auto p = parse(kScss, chain);
  ASSERT_TRUE(p->result.ok()) << p->result.error().message();
  EXPECT_EQ(p->result.value()->body[0].get<AstIf>().if_clauses.size(), 2001u);

  // Nested rule bodies stop at the nesting limit with an error.
  std::string nested;
  // Each round opens three blocks, and the loop bound is inclusive, so the total passes the limit
  // whatever its remainder by 3. With a limit of 100 it would be 34 rounds and 102 blocks. No
  // block is closed, so the test also shows that the nesting error comes before any complaint
  // about missing braces.
  for (uint32_t i = 0; i <= StylesheetParser::kMaxNestingDepth / 3; ++i) nested += "@if a { @each $x in y { @while z { ";
  auto deep = parse(kScss, nested);
  ASSERT_FALSE(deep->result.ok());
  EXPECT_EQ(deep->result.error().message(), "Nesting too deep.");
}

// ---- Functions, mixins and parameters -------------------------------------------------------

TEST(CallableRules, Forms) {
  // Fits a @content followed directly by a semicolon. Where it ends its block instead, the row
  // spells the rule out, since the span of the absent arguments is then "}".
  std::string content_rule = "ContentRule(AstContentRule { args: " + no_args(";") + " })";
  // Points that are easy to miss in these rows: the span of @return and @debug covers the
  // expression and not the keyword; "($a,)" declares one parameter; the namespace span is "ns" in
  // a variable declaration but "ns.", dot included, in an @include. Has_content is set on the
  // mixin when a @content turns up anywhere inside it, so the rows check it across several mixins
  // and through nested blocks.
  check_forms({
      // Names read underscores as hyphens; "Calc" is not reserved (the check is exact).
      {kScss, "@function Calc($a, $b_c: 2, $rest...) { @return $a; }",
       "FunctionDecl(AstFunctionDecl { name: " + located(id("Calc"), "Calc") + ", arguments: " +
           params(param("a") + ", " + param("b-c", num("2")), "rest") + ", body: [Return(AstReturn { val: " +
           var("a") + ", span: " + at("$a") + " })] })"},
      // A function body: a namespaced variable, control rules with the body rules, messages.
      {kScss, "@function f($a,) { ns.$x: 1; @if $a { @return 1 } @debug 2; }",
       "FunctionDecl(AstFunctionDecl { name: " + located(id("f"), "f") + ", arguments: " + params(param("a")) +
           ", body: [VariableDecl(AstVariableDecl { namespace: Some(" + located(id("ns"), "ns") + "), name: " +
           id("x") + ", value: " + num("1") + ", is_guarded: false, is_global: false, span: " + at("ns.$x: 1") +
           " }), If(AstIf { if_clauses: [AstIfClause { condition: " + var("a") +
           ", body: [Return(AstReturn { val: " + num("1") + ", span: " + at("1") +
           " })] }], else_clause: None }), Debug(AstDebugRule { value: " + num("2") + ", span: " + at("2") +
           " })] })"},
      {kScss, "@mixin m { @content; }",
       "Mixin(AstMixin { name: " + id("m") + ", args: " + params() + ", body: [" + content_rule +
           "], has_content: true })"},
      // has_content starts afresh for every mixin.
      {kScss, "@mixin a { @content } @mixin b_c($x: 1) {}",
       "Mixin(AstMixin { name: " + id("a") + ", args: " + params() + ", body: [ContentRule(AstContentRule { args: " +
           no_args("}") + " })], has_content: true })\nMixin(AstMixin { name: " + id("b-c") + ", args: " +
           params(param("x", num("1"))) + ", body: [], has_content: false })"},
      // @content in a control rule, and in a content block inside the mixin, counts.
      {kScss, "@mixin m { @if a { @include n { @content(1); } } }",
       "Mixin(AstMixin { name: " + id("m") + ", args: " + params() +
           ", body: [If(AstIf { if_clauses: [AstIfClause { condition: " + word("a") +
           ", body: [Include(AstInclude { namespace: None, name: " + located(id("n"), "n") + ", args: " +
           no_args("{") + ", content: Some(AstContentBlock { args: " + params() +
           ", body: [ContentRule(AstContentRule { args: ArgumentInvocation { positional: [" + num("1") +
           "], named: {}, rest: None, keyword_rest: None, span: " + at("(1)") + " } })] }), span: " + at("n") +
           " })] }], else_clause: None })], has_content: true })"},
      // The rest parameter is not checked against the other names.
      {kScss, "@mixin m($a: 1, $a...) {}",
       "Mixin(AstMixin { name: " + id("m") + ", args: " + params(param("a", num("1")), "a") +
           ", body: [], has_content: false })"},
      // The span of a namespaced @include covers the name only.
      {kScss, "@include ns.m;",
       "Include(AstInclude { namespace: Some(" + located(id("ns"), "ns.") + "), name: " + located(id("m"), "ns.m") +
           ", args: " + no_args(";") + ", content: None, span: " + at("ns.m") + " })"},
      {kScss, "@include m($a, $b: 1) using ($x, $y...) {}",
       "Include(AstInclude { namespace: None, name: " + located(id("m"), "m") +
           ", args: ArgumentInvocation { positional: [" + var("a") + "], named: {" + id("b") + ": " + num("1") +
           "}, rest: None, keyword_rest: None, span: " + at("($a, $b: 1)") + " }, content: Some(AstContentBlock { args: " +
           params(param("x"), "y") + ", body: [] }), span: " + at("m") + " })"},
      // A block without "using" has no parameters; its statements are those of a style rule.
      {kScss, "@include m { a {} }",
       "Include(AstInclude { namespace: None, name: " + located(id("m"), "m") + ", args: " + no_args("{") +
           ", content: Some(AstContentBlock { args: " + params() +
           ", body: [RuleSet(AstRuleSet { selector: Interpolation { contents: [String(\"a \")] }, "
           "body: [], selector_span: " + at("a ") + ", span: " + at("a {}") + " })] }), span: " + at("m") + " })"},
  });
}

TEST(CallableRules, Errors) {
  // Two orders are fixed here. A reserved name or a misplaced declaration is reported with a span
  // that ends where the body starts, "@mixin n " keeping its trailing blank. Forbidden content of
  // a function body is covered as a whole, as in "a { }". An @include block counts as mixin
  // content for nested declarations, yet it does not permit @content by itself. When the input
  // just ends, as in "@include m {", the error covers the last byte.
  check_errors({
      // Reserved names, vendor prefix removed first.
      {kScss, "@function url() {}", "Invalid function name.", "1:1", "@function url()"},
      {kScss, "@function -moz-calc() {}", "Invalid function name.", "1:1", "@function -moz-calc()"},
      {kScss, "@function f {}", "expected \"(\".", "1:13", "{"},
      // Placement of declarations: the span runs through the parameters.
      {kScss, "@mixin m { @function f($a) {} }", "Mixins may not contain function declarations.", "1:12",
       "@function f($a)"},
      {kScss, "@include m { @function f() {} }", "Mixins may not contain function declarations.", "1:14",
       "@function f()"},
      {kScss, "@each $i in a { @function f() {} }", "Functions may not be declared in control directives.", "1:17",
       "@function f()"},
      {kScss, "@mixin m { @mixin n($a) {} }", "Mixins may not contain mixin declarations.", "1:12", "@mixin n($a)"},
      {kScss, "@include m { @mixin n {} }", "Mixins may not contain mixin declarations.", "1:14", "@mixin n "},
      {kScss, "@if a { @mixin n {} }", "Mixins may not be declared in control directives.", "1:9", "@mixin n "},
      // What a function body may hold.
      {kScss, "@function f() { color: red; }", "@function rules may not contain declarations.", "1:17", "color: red"},
      {kScss, "@function f() { a { } }", "@function rules may not contain style rules.", "1:17", "a { }"},
      // The body rules hold in control rules inside the function too.
      {kScss, "@function f() { @while a { b: c } }", "@function rules may not contain declarations.", "1:28", "b: c "},
      {kScss, "@function f() { @include m; }", "This at-rule is not allowed here.", "1:17", "@include m"},
      {kScss, "@function f() { @else {} }", "This at-rule is not allowed here.", "1:17", "@else "},
      // When neither reading works, the namespaced-variable attempt's error is reported.
      {kScss, "@function f() { a.b }", "expected \"$\".", "1:19", "b"},
      {kScss, "@content;", "@content is only allowed within mixin declarations.", "1:1", "@content"},
      {kScss, "@include m { @content; }", "@content is only allowed within mixin declarations.", "1:14", "@content"},
      {kScss, "@include ns.-m;", "Private members can't be accessed from outside their modules.", "1:13", "-m"},
      {kScss, "@include m using ($x);", "expected \"{\".", "1:22", ";"},
      {kScss, "@include m(a=b);", "expected \"=\".", "1:14", "b"},
      {kScss, "@include m {", "expected \"}\".", "1:12", "{"},
      // Parameter lists.
      {kScss, "@function f($a, $a) {}", "Duplicate argument.", "1:17", "$a"},
      {kScss, "@mixin m($a..., $b) {}", "expected \")\".", "1:15", ","},
      {kScss, "@function f($a...,) {}", "expected \")\".", "1:18", ","},
      {kScss, "@function f($a..) {}", "expected \".\".", "1:17", ")"},
      {kScss, "@function f($a $b) {}", "expected \")\".", "1:16", "$"},
  });
}

// ---- Module rules ---------------------------------------------------------------------------

TEST(ModuleRules, Forms) {
  // Namespace_ is complete option text, "Some(...)" with its quotes or "None", because "as *"
  // gives no namespace at all. The span passed in leaves out the closing semicolon.
  auto use_rule = [](std::string_view url, std::string_view namespace_, std::string_view configuration,
                     std::string_view span) {
    return "Use(AstUseRule { url: " + q(url) + ", namespace: " + std::string(namespace_) + ", configuration: [" +
           std::string(configuration) + "], span: " + at(span) + " })";
  };
  // The four fields of a @forward with neither "show" nor "hide". They are all "None" then, which
  // differs from an empty list such as "Some({})".
  std::string no_member_lists = "shown_mixins_and_functions: None, shown_variables: None, hidden_mixins_and_functions: None, "
                      "hidden_variables: None";
  // Underscores are treated differently in the two rules: a namespace keeps them, so "as foo_bar"
  // stays "foo_bar", while a @forward prefix turns "p_" into "p-". A built-in URL such as
  // "sass:math" keeps its full text as the default namespace. In a member list the dollar sign
  // decides the set: "hide f, $v" puts f with mixins and functions and v with variables. A
  // !default in a @forward configuration makes that entry guarded.
  check_forms({
      {kScss, "@use \"sass:math\";", use_rule("sass:math", "Some(\"sass:math\")", "", "@use \"sass:math\"")},
      {kScss, "@use \"a\" AS b;", use_rule("a", "Some(\"b\")", "", "@use \"a\" AS b")},
      {kScss, "@use \"a\" as foo_bar;", use_rule("a", "Some(\"foo_bar\")", "", "@use \"a\" as foo_bar")},
      {kScss, "@use \"a\" as *;", use_rule("a", "None", "", "@use \"a\" as *")},
      // @charset, which the top level reads itself, and other module rules leave @use allowed.
      {kScss, "@charset \"utf-8\"; @forward \"b\" as b-*; @use \"a\";",
       "Forward(AstForwardRule { url: \"b\", " + no_member_lists + ", prefix: Some(\"b-\"), configuration: [], span: " +
           at("@forward \"b\" as b-*") + " })\n" + use_rule("a", "Some(\"a\")", "", "@use \"a\"")},
      // Variables and comments before @use leave it allowed; a trailing comma is accepted.
      {kScss, "$x: 1; /* c */ @use \"a\" with ($x: 1, $y: 2,);",
       "VariableDecl(AstVariableDecl { namespace: None, name: " + id("x") + ", value: " + num("1") +
           ", is_guarded: false, is_global: false, span: " + at("$x: 1") +
           " })\nLoudComment(AstLoudComment { text: Interpolation { contents: [String(\"/* c */\")] }, span: " +
           at("/* c */") + " })\n" +
           use_rule("a", "Some(\"a\")", configured("x", "1", false) + ", " + configured("y", "2", false),
                    "@use \"a\" with ($x: 1, $y: 2,)")},
      {kScss, "@forward \"a\" as p_* hide f, $v with ($x: 1 !default, $y: 2);",
       "Forward(AstForwardRule { url: \"a\", shown_mixins_and_functions: None, shown_variables: None, "
       "hidden_mixins_and_functions: Some({" + id("f") + "}), hidden_variables: Some({" + id("v") +
           "}), prefix: Some(\"p-\"), configuration: [" + configured("x", "1", true) + ", " +
           configured("y", "2", false) + "], span: " + at("@forward \"a\" as p_* hide f, $v with ($x: 1 !default, $y: 2)") +
           " })"},
      // A show list fills both shown sets, one of them empty here; repeated names count once.
      {kScss, "@forward \"a\" SHOW c, d_e, c;",
       "Forward(AstForwardRule { url: \"a\", shown_mixins_and_functions: Some({" + id("c") + ", " + id("d-e") +
           "}), shown_variables: Some({}), hidden_mixins_and_functions: None, hidden_variables: None, prefix: None, "
           "configuration: [], span: " + at("@forward \"a\" SHOW c, d_e, c") + " })"},
      {kScss, "@forward \"a\";",
       "Forward(AstForwardRule { url: \"a\", " + no_member_lists + ", prefix: None, configuration: [], span: " +
           at("@forward \"a\"") + " })"},
  });
}

TEST(ModuleRules, DefaultNamespace) {
  // A @use URL and the namespace it must give when there is no "as" clause.
  struct Case {
    std::string url;
    std::string namespace_;
  };
  // The name comes from the last path part that is not empty or ".", without one leading
  // underscore and cut at its first dot. So "foo/_bar.scss" gives "_bar.scss", then "bar.scss",
  // then "bar"; "_a_b" loses the first underscore alone, and "a.b.c" keeps just "a".
  const std::vector<Case> cases = {
      {"foo/_bar.scss", "bar"}, {"foo/bar-baz.scss", "bar-baz"}, {"foo/bar/", "bar"}, {"foo/bar/.", "bar"},
      {"a.b.c", "a"},           {"../x", "x"},                   {"_a_b", "a_b"},     {"http://x.org/a/b.css", "b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // The URL is pasted between double quotes unescaped, so the cases must not contain quotes,
    // backslashes or interpolation.
    auto p = parse(kScss, "@use \"" + c.url + "\";");
    ASSERT_TRUE(p->result.ok()) << p->result.error().message();
    const AstUseRule& use = p->result.value()->body[0].get<AstUseRule>();
    // Tested with ASSERT since the next line dereferences the optional.
    ASSERT_TRUE(use.namespace_.has_value());
    EXPECT_EQ(*use.namespace_, c.namespace_);
  }
}

TEST(ModuleRules, Errors) {
  // Candidate is what remains of the URL after trimming, not the URL itself: both "_" and "a/.."
  // leave nothing, and the message then shows an empty pair of quotes.
  auto no_namespace = [](std::string_view candidate) {
    return "The default namespace \"" + std::string(candidate) +
           "\" is not a valid Sass identifier.\n\nRecommendation: add an \"as\" clause to define an explicit "
           "namespace.";
  };
  // The default namespace is worked out before a "with" clause is read, so the span for "a b"
  // stops right before "with". A repeated variable is reported on its second entry, name and value
  // together. @use takes no flag after a value and asks for ")" at the "!", whereas @forward reads
  // flags and rejects the ones other than !default seen here. The star of a prefix must follow the
  // name directly, so the blank in "b_ *" is the error.
  check_errors({
      {kScss, "@use \"2x\";", no_namespace("2x"), "1:1", "@use \"2x\""},
      {kScss, "@use \"_\";", no_namespace(""), "1:1", "@use \"_\""},
      {kScss, "@use \"a/..\";", no_namespace(""), "1:1", "@use \"a/..\""},
      {kScss, "@use \"a b\" with ($x: 1);", no_namespace("a b"), "1:1", "@use \"a b\" "},
      // Placement, checked once the whole rule has been read.
      {kScss, "a {} @use \"a\";", "@use rules must be written before any other rules.", "1:6", "@use \"a\""},
      {kScss, "@media print {} @use \"a\" as b;", "@use rules must be written before any other rules.", "1:17",
       "@use \"a\" as b"},
      {kScss, "@import \"x\"; @forward \"a\" show b;", "@forward rules must be written before any other rules.",
       "1:14", "@forward \"a\" show b"},
      // A syntax error in a misplaced rule wins.
      {kScss, "a {} @use \"a\" with ($x: 1, $x: 2);", "The same variable may only be configured once.", "1:28",
       "$x: 2"},
      {kScss, "a {} @forward \"a\" as b;", "expected \"*\".", "1:23", ";"},
      // Configurations.
      {kScss, "@use \"a\" with ($x: 1 !default);", "expected \")\".", "1:22", "!"},
      {kScss, "@forward \"a\" with ($x: 1 !global);", "Invalid flag name.", "1:26", "!global"},
      {kScss, "@use \"a\" with ();", "expected \"$\".", "1:16", ")"},
      {kScss, "@use \"a\" with ($x 1);", "expected \":\".", "1:19", "1"},
      {kScss, "@use \"a\" with $x: 1;", "expected \"(\".", "1:15", "$"},
      {kScss, "@use \"a\" with ($x: 1) b;", "expected \";\".", "1:23", "b"},
      // Prefixes and member lists.
      {kScss, "@forward \"a\" as b_ *;", "expected \"*\".", "1:19", " "},
      {kScss, "@forward \"a\" show;", "Expected identifier.", "1:18", ";"},
      {kScss, "@forward \"a\" hide b,;", "Expected identifier.", "1:21", ";"},
      // URLs are quoted strings.
      {kScss, "@use a;", "Expected string.", "1:7", ";"},
      {kScss, "@forward \"a;", "Expected \".", "1:12", ";"},
  });
}

TEST(ImportRule, Forms) {
  // Url and modifiers are finished debug texts, modifiers with its "Some(...)" or "None". The span
  // includes the modifiers when there are some.
  auto plain = [](std::string_view url, std::string_view modifiers, std::string_view span) {
    return "Plain(AstPlainCssImport { url: " + std::string(url) + ", modifiers: " + std::string(modifiers) +
           ", span: " + at(span) + " })";
  };
  // An interpolation that is a single piece of literal text, used for quoted URLs, modifiers and
  // selectors.
  auto text = [](std::string_view t) { return "Interpolation { contents: [String(" + q(t) + ")] }"; };
  // An unquoted url() is held as an expression inside the interpolation, so its text is expected
  // three times: as content, as the string's span and as the span around it.
  auto url_text = [&](std::string_view t) {
    return "Interpolation { contents: [Expr(" + located(word(t), t) + ")] }";
  };
  // A comma list stays one statement with several imports, in source order and with Sass and plain
  // ones mixed.
  auto import_rule = [](std::string_view imports) {
    return "ImportRule(AstImportRule { imports: [" + std::string(imports) + "] })";
  };
  // The kinds differ in what they keep. A Sass import holds the bare URL, a for "a", with the
  // quotes in the span alone. A plain one holds the URL as written, so 'b.css' stays in single
  // quotes. "d" has no extension and turns plain just because "screen" follows it. An absolute
  // http URL is plain without any modifier.
  check_forms({
      // A Sass import, and plain ones by extension, by url() and by modifiers; quoted plain
      // URLs keep their quotes.
      {kScss, "@import \"a\", 'b.css', url(x.css), \"d\" screen;",
       import_rule("Sass(AstSassImport { url: \"a\", span: " + at("\"a\"") + " }), " +
                   plain(text("'b.css'"), "None", "'b.css'") + ", " + plain(url_text("url(x.css)"), "None", "url(x.css)") +
                   ", " + plain(text("\"d\""), "Some(" + text("screen") + ")", "\"d\" screen"))},
      {kScss, "@import \"http://x.org/a\";", import_rule(plain(text("\"http://x.org/a\""), "None", "\"http://x.org/a\""))},
      // A url() body that needs parsing becomes a call of url().
      {kScss, "@import url(\"a\");",
       import_rule(plain("Interpolation { contents: [Expr(" +
                             located("InterpolatedFunction(InterpolatedFunction { name: " + text("url") +
                                         ", arguments: ArgumentInvocation { positional: [String(StringExpr(" + text("a") +
                                         ", Quoted), " + at("\"a\"") +
                                         ")], named: {}, rest: None, keyword_rest: None, span: " + at("(\"a\")") +
                                         " }, span: " + at("url(\"a\")") + " })",
                                     "url(\"a\")") +
                             ")] }",
                         "None", "url(\"a\")"))},
      // What follows the last URL is the next statement.
      {kScss, "@import \"a\" .b {}",
       import_rule("Sass(AstSassImport { url: \"a\", span: " + at("\"a\"") + " })") +
           "\nRuleSet(AstRuleSet { selector: " + text(".b ") + ", body: [], selector_span: " + at(".b ") +
           ", span: " + at(".b {}") + " })"},
      // Plain imports are fine inside mixins and control rules.
      {kScss, "@if a { @import \"a.css\"; }",
       "If(AstIf { if_clauses: [AstIfClause { condition: " + word("a") + ", body: [" +
           import_rule(plain(text("\"a.css\""), "None", "\"a.css\"")) + "] }], else_clause: None })"},
      // Plain CSS: one URL; a quoted one keeps its source form.
      {kCss, "@import 'a\"b' print;", import_rule(plain(text("'a\"b'"), "Some(" + text("print") + ")", "'a\"b' print"))},
      {kCss, "@import \"a\";", import_rule(plain(text("\"a\""), "None", "\"a\""))},
      {kCss, "@import url(a.css);", import_rule(plain(url_text("url(a.css)"), "None", "url(a.css)"))},
  });
}

TEST(ImportRule, Errors) {
  // A Sass import inside a mixin or control rule is refused after the list has been read, so the
  // span covers the full rule, and a syntax error later in the list, as in "url(;", is reported
  // instead. In SCSS a leading "u" commits to url(), which is why "unicorn" and "a" fail with
  // different messages. Plain CSS takes one URL per rule and stops at the comma.
  check_errors({
      {kScss, "@mixin m { @import \"a\"; }", "This at-rule is not allowed here.", "1:12", "@import \"a\""},
      // Found after a plain import and with the whole list read.
      {kScss, "@if a { @import \"b.css\", \"c\", \"a\" screen; }", "This at-rule is not allowed here.", "1:9",
       "@import \"b.css\", \"c\", \"a\" screen"},
      {kScss, "@each $i in a { @import \"a\", url(; }", "expected \")\".", "1:34", ";"},
      {kScss, "@import unicorn;", "Expected \"url\".", "1:9", "u"},
      {kScss, "@import a;", "Expected string.", "1:10", ";"},
      {kScss, "@import \"a\", ;", "Expected string.", "1:14", ";"},
      {kCss, "@import \"a\" , \"b\";", "expected \";\".", "1:13", ","},
      {kCss, "@import foo;", "Expected string.", "1:10", "o"},
      {kCss, "@import \"#{a}\";", "Interpolation isn't allowed in plain CSS.", "1:12", "a"},
  });
}

}  // namespace
}  // namespace tovin::control_and_module_rules_test
