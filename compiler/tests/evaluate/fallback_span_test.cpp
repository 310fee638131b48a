// Where errors that carry no span of their own are located. The evaluator's stack floor is
// reached at each level of a small stylesheet in turn (the stack left is narrowed to a little
// more each time): the "Nesting too deep." of each level points at the node entered there, or,
// for a node without a span (a literal, a mixin declaration, a control rule over a literal),
// at the innermost statement being run that has one.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ast/stylesheet.h"
#include "compile/builtin_wiring.h"
#include "error/sass_error.h"
#include "evaluate/depth_guard.h"
#include "evaluate/environment.h"
#include "evaluate/visitor.h"
#include "lexer/lexer.h"
#include "options/compile_options.h"
#include "parse/stylesheet_parser.h"
#include "source/source_map.h"
#include "support/narrow_stack.h"

namespace tovin {
namespace {

// Finer than any level's frame, so that no level is stepped over.
constexpr size_t kStep = 16;
// A location unchanged over this much more stack is held by a call's or a load's headroom:
// the search goes on past that headroom.
constexpr size_t kSettled = size_t{16} << 10;
constexpr size_t kHeadrooms[] = {static_cast<size_t>(DepthGuard::Kind::Call),
                                 static_cast<size_t>(DepthGuard::Kind::Load)};

// The texts where the error is located as the stack left grows until the stylesheet runs,
// each text once however much stack it holds for ("<start>": the start of the input).
std::vector<std::string> located_at_each_level(std::string_view source) {
  std::vector<std::string> located;
  const CompileOptions options = CompileOptions::defaults();
  size_t changed_at = 0;
  for (size_t left = 0; left < kHeadrooms[1] + kSettled * 4; left += kStep) {
    if (left - changed_at > kSettled) {
      for (size_t headroom : kHeadrooms) {
        if (left < headroom) {
          left = changed_at = headroom;
          break;
        }
      }
    }
    SourceMap map;
    SourceFilePtr file = map.add_file("stdin", std::string(source));
    const SourceSpan start = SourceSpan::empty_at(file->begin());
    StylesheetParser parser(Lexer::from_file(*file).take_value(), InputSyntax::Scss, "stdin", &options, start);
    Result<StylesheetPtr> parsed = parser.parse_stylesheet();
    if (!parsed.ok()) return {"parse error: " + std::string(parsed.error().message())};
    const StylesheetPtr stylesheet = std::move(parsed).take_value();

    Visitor visitor(options, map, start, Environment::make(), builtin_library());
    testing::internal::CaptureStderr();  // what @debug and @warn print
    Status run = [&] {
      const testing_stack::NarrowStack narrow(left);
      return visitor.visit_stylesheet(*stylesheet);
    }();
    testing::internal::GetCapturedStderr();
    if (run.ok()) return located;
    if (run.error().message() != "Nesting too deep.") {
      located.push_back("other error: " + std::string(run.error().message()));
      return located;
    }
    const SourceSpan span = *run.error().span();
    std::string text = span == start ? "<start>" : file->text().substr(span.begin - file->begin(), span.length());
    if (located.empty() || located.back() != text) {
      located.push_back(std::move(text));
      changed_at = left;
    }
  }
  located.push_back("...");
  return located;
}

struct FallbackCase {
  const char* source;
  std::vector<std::string> located;
};

// Whether `expected` appears in `found` in its order, other entries allowed between.
bool found_in_order(const std::vector<std::string>& expected, const std::vector<std::string>& found) {
  auto at = found.begin();
  for (const std::string& text : expected) {
    at = std::find(at, found.end(), text);
    if (at == found.end()) return false;
    ++at;
  }
  return true;
}

// The locations are found in the order given, the last one last. Between them may lie
// locations of statements whose levels a build's frames tell apart or not (a sanitizer keeps
// some frames off the stack), but never the start of the input unless it is listed.
void expect_located(std::initializer_list<FallbackCase> cases) {
  for (const FallbackCase& c : cases) {
    const std::vector<std::string> found = located_at_each_level(c.source);
    EXPECT_TRUE(found_in_order(c.located, found) && found.back() == c.located.back())
        << c.source << "\nfound: " << testing::PrintToString(found)
        << "\nexpected in order: " << testing::PrintToString(c.located);
    const auto lists_start = [](const std::vector<std::string>& texts) {
      return std::find(texts.begin(), texts.end(), "<start>") != texts.end();
    };
    EXPECT_EQ(lists_start(found), lists_start(c.located)) << c.source;
  }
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
      {"@function f() { @if true { @return 1; } } a { b: f(); }", {"f", "b: f()", "f()"}},
      // Nothing encloses a mixin declaration at the top.
      {"@mixin m { b: c; }", {"<start>"}},
  });
}

// A call is stopped with more stack left than the levels inside it (so that a recursion is
// located at its call in every build): nothing inside a call's body is reached first.
TEST(FallbackSpan, EveryOtherStatementAtItsOwnSpan) {
  expect_located({
      {"@mixin m { @content(1); } a { @include m using ($x) { b: c; } }", {"<start>", "m", "(1)"}},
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
