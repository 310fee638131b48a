// The compile surface: one source text through to CSS text or a located error.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "compile/compile_source.h"
#include "error/sass_error.h"
#include "options/compile_options.h"
#include "source/source_map.h"

namespace tovin::compile_source_test {
namespace {

TEST(CompileSource, ParseErrorIsResolvedThroughTheSourceMap) {
  SourceMap map;
  Result<std::string> css = compile_source("a {\n  b: ;\n}\n", CompileOptions::defaults(), map);
  ASSERT_FALSE(css.ok());
  std::string text;
  std::move(css).take_error()->write_text(text);
  EXPECT_EQ(text,
            "Error: Expected expression.\n"
            "  \u2577\n"
            "2 \u2502   b: ;\n"
            "  \u2502     ^^\n"
            "  \u2575\n"
            "./stdin:2:5\n");
}

// The source text moves into the source map: its "stdin" file holds the caller's own buffer.
TEST(CompileSource, TakesTheSourceTextWithoutACopy) {
  std::string source = "a { b: c; }\n" + std::string(200, ' ');  // past the short-string buffer
  const char* bytes = source.data();
  SourceMap map;
  Result<std::string> css = compile_source(std::move(source), CompileOptions::defaults(), map);
  ASSERT_TRUE(css.ok()) << css.error().text();
  ASSERT_FALSE(map.files().empty());
  EXPECT_EQ(map.files().front()->name(), "stdin");
  EXPECT_EQ(map.files().front()->text().data(), bytes);
}

// A long chain of operators parses flat but evaluates as deep as it is long: the evaluator's
// depth guard stops it with an error, never a stack overflow.
TEST(CompileSource, DeepExpressionIsAnErrorNotACrash) {
  std::string source = "$x: true";
  for (int i = 0; i < 1000000; ++i) source += " and true";
  source += ";\n";
  SourceMap map;
  Result<std::string> css = compile_source(source, CompileOptions::defaults(), map);
  ASSERT_FALSE(css.ok());
  EXPECT_EQ(css.error().message(), "Nesting too deep.");
}

TEST(CompileSource, ChainWithinTheLimitEvaluates) {
  std::string source = "a { b: false";
  for (int i = 0; i < 500; ++i) source += " or false";
  source += " or x; }\n";
  SourceMap map;
  Result<std::string> css = compile_source(source, CompileOptions::defaults(), map);
  ASSERT_TRUE(css.ok()) << css.error().text();
  EXPECT_EQ(css.value(), "a {\n  b: x;\n}\n");
}

}  // namespace
}  // namespace tovin::compile_source_test
