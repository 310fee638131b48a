// list.slash, which has no global name, called directly.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "builtin/list/list_functions.h"
#include "error/sass_error.h"
#include "evaluate/argument_result.h"
#include "evaluate/builtin_context.h"
#include "evaluate/environment.h"
#include "evaluate/visitor.h"
#include "options/compile_options.h"
#include "selector/extend/extension_store.h"
#include "serializer/serialize_value.h"
#include "source/source_map.h"
#include "value/argument_result.h"
#include "value/sass_map.h"

namespace tovin {
namespace {

std::string list_test_slash(std::vector<SassValue> positional, const char* named = nullptr) {
  CompileOptions options = CompileOptions::defaults();
  SourceMap map;
  Visitor visitor{options, map, SourceSpan(), Environment::make()};
  EvaluatorBuiltinContext context(visitor);
  ArgumentResult args;
  if (named) {
    args.named.insert_or_assign(Identifier::from_text(named), std::move(positional.front()));
  } else {
    args.positional = std::move(positional);
  }
  Result<SassValue> result = list_slash(std::move(args), context);
  if (!result.ok()) return std::string(result.error().message());
  if (result.value().list_separator() != ListSeparator::Slash) return "(not a slash list)";
  Result<std::string> text = inspect_value(result.value(), SourceSpan());
  return text.ok() ? text.value() : std::string(text.error().message());
}

TEST(ListModule, SlashTakesOneListOrSeveralElements) {
  const SassValue a = SassValue::unquoted("a");
  const SassValue b = SassValue::unquoted("b");
  const SassValue space_pair = SassValue::list({a, b}, ListSeparator::Space, Brackets::Bracketed);
  SassMap one_pair;
  one_pair.insert(a, SourceSpan(), b);
  const SassValue map = SassValue::map(std::move(one_pair));

  EXPECT_EQ(list_test_slash({a, b, SassValue::unquoted("c")}), "a / b / c");
  EXPECT_EQ(list_test_slash({space_pair}), "a / b");  // its brackets are dropped
  EXPECT_EQ(list_test_slash({space_pair}, "elements"), "a / b");
  EXPECT_EQ(list_test_slash({a}), "At least two elements are required.");
  EXPECT_EQ(list_test_slash({map}), "At least two elements are required.");
  EXPECT_EQ(list_test_slash({}), "At least one argument must be passed.");
}

}  // namespace
}  // namespace tovin
