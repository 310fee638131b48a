// @warn and @debug under the quiet option, which the fixtures (always with default options)
// cannot show; control flow nested past the depth limit, and a @return inside loops, which only
// a function body may hold.
#include <gtest/gtest.h>

#include <string>

#include "ast/stmt_records.h"
#include "ast/stylesheet.h"
#include "compile/builtin_wiring.h"
#include "compile/compile_source.h"
#include "error/sass_error.h"
#include "evaluate/environment.h"
#include "evaluate/visitor.h"
#include "lexer/lexer.h"
#include "parse/stylesheet_parser.h"
#include "selector/extend/extension_store.h"
#include "options/compile_options.h"
#include "serializer/serialize_value.h"
#include "source/source_map.h"
#include "support/visitor_test_access.h"

namespace tovin {
namespace {

struct QuietRun {
  Result<std::string> css;
  std::string err;
};

QuietRun compile_quietly(const std::string& source) {
  CompileOptions options;
  options.quiet = true;
  SourceMap map;
  testing::internal::CaptureStderr();
  Result<std::string> css = compile_source(source, options, map);
  return QuietRun{std::move(css), testing::internal::GetCapturedStderr()};
}

TEST(MessageRules, QuietWarnStillEvaluatesAndSerializesButPrintsNothing) {
  QuietRun printed = compile_quietly("@warn \"x\";\na { b: c; }\n");
  ASSERT_TRUE(printed.css.ok());
  EXPECT_EQ(printed.css.value(), "a {\n  b: c;\n}\n");
  EXPECT_EQ(printed.err, "");

  QuietRun map = compile_quietly("@warn (a: b);\n");
  ASSERT_FALSE(map.css.ok());
  EXPECT_EQ(map.css.error().message(), "(a: b) isn't a valid CSS value.");
  EXPECT_EQ(map.err, "");
}

TEST(MessageRules, QuietDebugEvaluatesNothing) {
  QuietRun run = compile_quietly("@debug $undefined;\n");
  ASSERT_TRUE(run.css.ok()) << run.css.error().message();
  EXPECT_EQ(run.err, "");
}

// Hostile nesting of control flow ends in an error, not a stack overflow.
TEST(ControlFlow, DeepNestingIsAnErrorNotACrash) {
  std::string source;
  for (int i = 0; i < 100000; ++i) source += "@if true {\n";
  source += "$x: 1;\n";
  for (int i = 0; i < 100000; ++i) source += "}\n";
  SourceMap map;
  Result<std::string> css = compile_source(source, CompileOptions::defaults(), map);
  ASSERT_FALSE(css.ok());
  EXPECT_EQ(css.error().message(), "Nesting too deep.");
}

// The value of a @return stops every enclosing loop, leaves each loop's scope, and is the
// outcome of the outermost control-flow statement.
TEST(ControlFlow, ReturnEndsNestedLoopsAndPassesItsValueUp) {
  CompileOptions options;
  SourceMap map;
  SourceFilePtr file = map.add_file("stdin",
                                    "@function f() {\n"
                                    "  @while true {\n"
                                    "    @each $x in 1 2 3 {\n"
                                    "      @for $i from 1 through 3 {\n"
                                    "        @if $x == 2 and $i == 3 { @return 1/2 $x $i; }\n"
                                    "      }\n"
                                    "    }\n"
                                    "  }\n"
                                    "}\n");
  const SourceSpan start = SourceSpan::empty_at(file->begin());
  StylesheetParser parser(Lexer::from_file(*file).take_value(), InputSyntax::Scss, "stdin", &options, start);
  StylesheetPtr sheet = parser.parse_stylesheet().take_value();
  const AstFunctionDecl& function = sheet->body.front().get<AstFunctionDecl>();

  Visitor visitor(options, map, start, Environment::make(), builtin_library());
  Result<StmtOutcome> outcome = visitor.visit_stmt(function.body.front());
  ASSERT_TRUE(outcome.ok()) << outcome.error().message();
  ASSERT_TRUE(outcome.value().has_value());
  EXPECT_EQ(serialize_value(*outcome.value(), start, StyleMode::Expanded).take_value(), "1/2 2 3");
  EXPECT_EQ(VisitorTestAccess::environment(visitor)->scopes().depth(), 1u);
}

}  // namespace
}  // namespace tovin
