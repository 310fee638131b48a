// The extend budget on whole stylesheets: tiny inputs whose extensions feed each other stop at
// the budget's limit, which counts the work, rather than running for seconds or minutes.
#include <gtest/gtest.h>

#include <string>

#include "compile/compile_source.h"
#include "error/sass_error.h"
#include "options/compile_options.h"
#include "selector/extend/extend_budget.h"
#include "source/source_map.h"

namespace tovin::extend_budget_test {
namespace {

TEST(ExtendBudget, TinyStylesheetsWhoseExtensionsFeedEachOtherFailWithTheBudgetsError) {
  const char* const cases[] = {
      // Three rules extending each other in a loop, nested two deep, inside an unknown at-rule:
      // each extension stays under the selector limit while weaving ever longer selectors.
      "@x{.a{.b{@extend .c}@extend .b}.b{.c{@extend .a}@extend .c}.c{.a{@extend .b}@extend .a}}",
      // Selector pseudos whose copies share their arguments: what is held stays small while
      // what would be compared and written doubles.
      ".a:not(.b):is(.c){.b:is(.a,.c){@extend .a}.c:not(.a){@extend .b}.a .b .c{@extend .c}}",
      ":is(.a,.b) :is(.b,.c) :is(.c,.a){.a{@extend .b}.b{@extend .c}.c{.a{@extend .a}}}",
  };
  for (const char* source : cases) {
    SCOPED_TRACE(source);
    SourceMap map;
    Result<std::string> css = compile_source(source, CompileOptions::defaults(), map);
    ASSERT_FALSE(css.ok()) << css.value().size() << " bytes of CSS";
    EXPECT_EQ(css.error().message(), ExtendBudget::too_many_message());
  }
}

TEST(ExtendBudget, WorkIsAllowedInProportionToTheRulesAndExtensions) {
  ExtendBudget budget;
  EXPECT_TRUE(budget.charge(ExtendBudget::kBaseWork));
  EXPECT_FALSE(budget.charge(1));
  // Spent work stays spent for the next operation.
  budget.reset();
  EXPECT_TRUE(budget.exhausted());
  budget.allow_step();
  EXPECT_FALSE(budget.exhausted());
  EXPECT_TRUE(budget.charge(ExtendBudget::kWorkPerStep - 1));
  EXPECT_FALSE(budget.charge(UINT64_MAX));
}

}  // namespace
}  // namespace tovin::extend_budget_test
