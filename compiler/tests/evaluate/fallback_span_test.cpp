// Where errors that carry no span of their own are located. The evaluator's depth limit is
// reached at each level of a small stylesheet in turn (all but a few levels are taken
// beforehand): the "Nesting too deep." of each level points at the node entered there, or,
// for a node without a span (a literal, a mixin declaration, a control rule over a literal),
// at the innermost statement being run that has one.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ast/stylesheet.h"
#include "compile/builtin_wiring.h"
#include "error/sass_error.h"
#include "evaluate/environment.h"
#include "evaluate/visitor.h"
#include "lexer/lexer.h"
#include "options/compile_options.h"
#include "parse/stylesheet_parser.h"
#include "source/source_map.h"
#include "support/visitor_test_access.h"

namespace tovin {
namespace {

// The texts where the error is located as the levels left grow from 0 until the stylesheet
// runs, each text once however many levels it takes ("<start>": the start of the input).
std::vector<std::string> located_at_each_level(std::string_view source) {
  std::vector<std::string> located;
  const CompileOptions options = CompileOptions::defaults();
  for (uint32_t left = 0; left < 40; ++left) {
    SourceMap map;
    SourceFilePtr file = map.add_file("stdin", std::string(source));
    const SourceSpan start = SourceSpan::empty_at(file->begin());
    StylesheetParser parser(Lexer::from_file(*file).take_value(), InputSyntax::Scss, "stdin", &options, start);
    Result<StylesheetPtr> parsed = parser.parse_stylesheet();
    if (!parsed.ok()) return {"parse error: " + std::string(parsed.error().message())};
    const StylesheetPtr stylesheet = std::move(parsed).take_value();

    Visitor visitor(options, map, start, Environment::make(), builtin_library());
    DepthGuard& guard = VisitorTestAccess::depth_guard(visitor);
    auto taken = guard.enter_weighted(SourceSpan(), guard.limit() - left).take_value();
    testing::internal::CaptureStderr();  // what @debug and @warn print
    Status run = visitor.visit_stylesheet(*stylesheet);
    testing::internal::GetCapturedStderr();
    if (run.ok()) return located;
    if (run.error().message() != "Nesting too deep.") {
      located.push_back("other error: " + std::string(run.error().message()));
      return located;
    }
    const SourceSpan span = *run.error().span();
    std::string text = span == start ? "<start>" : file->text().substr(span.begin - file->begin(), span.length());
    if (located.empty() || located.back() != text) located.push_back(std::move(text));
  }
  located.push_back("...");
  return located;
}

struct FallbackCase {
  const char* source;
  std::vector<std::string> located;
};

void expect_located(std::initializer_list<FallbackCase> cases) {
  for (const FallbackCase& c : cases) EXPECT_EQ(located_at_each_level(c.source), c.located) << c.source;
}

TEST(FallbackSpan, AnExpressionAtItsOwnSpanAndALiteralAtItsStatement) {
  expect_located({
      {"a { b: 1; }", {"a { b: 1; }", "b: 1"}},
      {"$v: -$w;", {"$v: -$w", "-$w", "$w", "other error: Undefined variable."}},
      {"$v: $a * 2 + 1;", {"$v: $a * 2 + 1", "$a * 2 + 1", "$a * 2", "$a", "other error: Undefined variable."}},
      {"$v: [1, 2];", {"$v: [1, 2]", "1, 2", "$v: [1, 2]"}},
      {"$v: (k: 1, l: 2);", {"$v: (k: 1, l: 2)", "k: 1, l", "k"}},
      {"$v: \"s#{1}\";", {"$v: \"s#{1}\"", "\"s#{1}\"", "$v: \"s#{1}\""}},
      {"$v: if(true, 1, 2);", {"$v: if(true, 1, 2)", "(true, 1, 2)", "$v: if(true, 1, 2)"}},
      {"$v: foo(1);", {"$v: foo(1)", "foo(1)", "$v: foo(1)"}},
      {"$v: foo#{1}(1);", {"$v: foo#{1}(1)", "foo#{1}(1)", "$v: foo#{1}(1)"}},
      {"$v: calc(1px + 2%);", {"$v: calc(1px + 2%)", "calc(1px + 2%)", "$v: calc(1px + 2%)"}},
      // Parentheses are looked through.
      {"$v: ((($w)));", {"$v: ((($w)))", "$w", "other error: Undefined variable."}},
  });
}

// A control rule over a literal has no span: it and its literal point at the statement around
// it, not at the start of the input.
TEST(FallbackSpan, AControlRuleWithoutASpanPointsAtTheEnclosingStatement) {
  expect_located({
      {"a { @if true { b: c; } }", {"a { @if true { b: c; } }", "c"}},
      {"a { @if $c { b: c; } }", {"a { @if $c { b: c; } }", "$c", "other error: Undefined variable."}},
      {"a { @each $i in 1 { b: $i; } }", {"a { @each $i in 1 { b: $i; } }", "$i"}},
      {"a { @each $i in 1 2 { } }", {"a { @each $i in 1 2 { } }", "1 2"}},
      {"a { @while false { } }", {"a { @while false { } }"}},
      {"a { @for $i from 1 through 1 { } }", {"a { @for $i from 1 through 1 { } }", "$i from 1 through 1"}},
      {"@function f() { @if true { @return 1; } } a { b: f(); }", {"f", "b: f()", "f()", "b: f()", "1"}},
      // Nothing encloses a mixin declaration at the top.
      {"@mixin m { b: c; }", {"<start>"}},
  });
}

TEST(FallbackSpan, EveryOtherStatementAtItsOwnSpan) {
  expect_located({
      {"@mixin m { @content(1); } a { @include m using ($x) { b: c; } }", {"<start>", "m", "(1)", "b: c", "c"}},
      {"@media screen { a { b: c; } }", {"@media screen { a { b: c; } }", "a { b: c; }", "b: c", "c"}},
      // The rule's span is its block's.
      {"@supports (a: b) { a { b: c; } }", {"{ a { b: c; } }", "a", "c"}},
      {"a { @at-root (without: media) { c: d; } }",
       {"a { @at-root (without: media) { c: d; } }", "@at-root (without: media) { c: d; } ", "without", "d"}},
      {"a { @extend b; }", {"a { @extend b; }", "@extend b"}},
      {"@foo bar { a { b: c; } }", {"@foo bar { a { b: c; } }", "a { b: c; }", "b: c", "c"}},
      {"/* x */", {"/* x */"}},
      {"// x", {"// x"}},
      {"@import \"a.css\";", {"\"a.css\""}},
      {"@use \"sass:math\";", {"@use \"sass:math\""}},
      {"@forward \"sass:math\";", {"@forward \"sass:math\""}},
      {"@debug 1;", {"1"}},
      {"@warn 1;", {"1"}},
      {"@error 1;", {"1", "other error: 1"}},
  });
}

}  // namespace
}  // namespace tovin
