// The compile surface: one source text through to CSS text or a located error.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "compile/compile_source.h"
#include "error/sass_error.h"
#include "interner/interner.h"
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

// Every name of a request dies with it, so the next request's fresh names take the same keys;
// the built-ins' names and tables must be untouched by that, in whatever order requests come.
TEST(CompileSource, FreshNamesOfOneRequestNeverReachTheNext) {
  // A request that meets the built-ins' names in another order than the one before, after
  // names of its own, so that a table built from one request's keys would be found out.
  auto builtins_by_name = [](std::string own_names) {
    return "@use \"sass:map\";\n@use \"sass:math\";\n@use \"sass:meta\";\n@use \"sass:string\";\n" + own_names +
           "a {\n"
           "  b: if($condition: true, $if-true: yes, $if-false: no);\n"
           "  c: map.get($map: (k: v), $key: k);\n"
           "  d: math.$pi;\n"
           "  e: meta.call(meta.get-function(\"length\"), $list: 1 2 3);\n"
           "  f: meta.call($function: meta.get-function(\"length\", $module: \"string\"), $string: abc);\n"
           "  g: string.index($substring: \"b\", $string: \"abc\");\n"
           "}\n";
  };
  const std::string first = builtins_by_name("");
  const std::string shifted = builtins_by_name("$own-1: 1;\n$own-2: 2;\n$own-3: 3;\n");
  const std::string expected = "a {\n  b: yes;\n  c: v;\n  d: 3.1415926536;\n  e: 3;\n  f: 3;\n  g: 2;\n}\n";

  // Fresh names of every kind: variables, functions, mixins, placeholders, map keys, custom
  // properties, interpolated and parent-resolved selectors and properties, unique ids.
  std::string fresh = "@use \"sass:string\";\n";
  for (int i = 0; i < 400; ++i) {
    const std::string n = std::to_string(i);
    fresh += "$var-" + n + ": (key-" + n + ": " + n + ");\n@function fn-" + n + "() { @return " + n +
             "; }\n@mixin mx-" + n + " { prop-#{string.unique-id()}: fn-" + n + "(); }\n%ph-" + n +
             " { x: y; }\n.sel-#{" + n + "} { @extend %ph-" + n + "; &-child { --custom-" + n +
             ": 1; name-#{" + n + "}: 2; @include mx-" + n + "; } }\n";
  }

  auto compile = [](const std::string& source) {
    SourceMap map;
    Result<std::string> css = compile_source(source, CompileOptions::defaults(), map);
    return css.ok() ? css.value() : css.error().text();
  };
  compile("");  // the process's first compile keeps the built-ins' names for good
  const std::string* const order[] = {&first, &fresh, &shifted, &fresh, &first};
  for (const std::string* source : order) {
    const uint32_t before = InternedString::next_key();
    const std::string css = compile(*source);
    EXPECT_EQ(InternedString::next_key(), before);
    if (source == &fresh) {
      EXPECT_NE(css.find(".sel-399-child"), std::string::npos) << css.substr(0, 400);
    } else {
      EXPECT_EQ(css, expected);
    }
  }
}

}  // namespace
}  // namespace tovin::compile_source_test
