// @warn and @debug under the quiet option, which the fixtures (always with default options)
// cannot show, and control flow nested past the depth limit.
#include <gtest/gtest.h>

#include <string>

#include "compile/compile_source.h"
#include "error/sass_error.h"
#include "options/compile_options.h"
#include "source/source_map.h"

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
  for (int i = 0; i < 5000; ++i) source += "@if true {\n";
  source += "$x: 1;\n";
  for (int i = 0; i < 5000; ++i) source += "}\n";
  SourceMap map;
  Result<std::string> css = compile_source(source, CompileOptions::defaults(), map);
  ASSERT_FALSE(css.ok());
  EXPECT_EQ(css.error().message(), "Nesting too deep.");
}

}  // namespace
}  // namespace tovin
