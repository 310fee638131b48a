// Calculations beyond what a fixture shows: hostile length, and the cases the parser never
// builds but the simplification still answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compile/compile_source.h"
#include "error/sass_error.h"
#include "evaluate/calculation_simplify.h"
#include "options/compile_options.h"
#include "serializer/serialize_value.h"
#include "source/source_map.h"
#include "value/sass_value.h"

namespace tovin {
namespace {

std::string calculation_chain(int terms) {
  std::string source = "a { b: calc(1px";
  for (int i = 0; i < terms; ++i) source += " + 1%";
  source += "); }\n";
  return source;
}

// Each operator of a chain nests one level deeper when it is evaluated, however flat the
// input writes it.
TEST(CalculationEval, OverlongChainIsAnErrorNotACrash) {
  SourceMap map;
  Result<std::string> css = compile_source(calculation_chain(1000000), CompileOptions::defaults(), map);
  ASSERT_FALSE(css.ok());
  EXPECT_EQ(css.error().message(), "Nesting too deep.");
}

TEST(CalculationEval, ChainWithinTheLimitStaysACalculation) {
  SourceMap map;
  Result<std::string> css = compile_source(calculation_chain(500), CompileOptions::defaults(), map);
  ASSERT_TRUE(css.ok()) << css.error().text();
  std::string expected = "a {\n  b: calc(1px";
  for (int i = 0; i < 500; ++i) expected += " + 1%";
  expected += ");\n}\n";
  EXPECT_EQ(css.value(), expected);
}

// The parser gives min() and max() at least one argument; the simplification alone decides
// what an empty list means.
TEST(CalculationEval, EmptyMaxFailsAndEmptyMinStays) {
  const CompileOptions& options = CompileOptions::defaults();
  Result<SassValue> max = simplify_calculation(CalculationName::Max, {}, options, SourceSpan());
  ASSERT_FALSE(max.ok());
  EXPECT_EQ(max.error().message(), "max() must have at least one argument.");

  Result<SassValue> min = simplify_calculation(CalculationName::Min, {}, options, SourceSpan());
  ASSERT_TRUE(min.ok());
  Result<std::string> text = serialize_value(min.value(), SourceSpan(), StyleMode::Expanded);
  ASSERT_TRUE(text.ok());
  EXPECT_EQ(text.value(), "min()");
}

}  // namespace
}  // namespace tovin
