// The compile surface: one source text through to CSS text or a located error.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tovin::compile_source_test
