// unique-id draws every character from the 62 letters and digits.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "builtin/string/string_functions.h"
#include "evaluate/argument_result.h"
#include "evaluate/builtin_context.h"
#include "evaluate/environment.h"
#include "evaluate/visitor.h"
#include "options/compile_options.h"
#include "selector/extend/extension_store.h"
#include "source/source_map.h"
#include "value/argument_result.h"

namespace tovin {
namespace {

TEST(StringModule, UniqueIdUsesOnlyTheAlphabet) {
  CompileOptions options = CompileOptions::defaults();
  SourceMap map;
  Visitor visitor{options, map, SourceSpan(), Environment::make()};
  EvaluatorBuiltinContext context(visitor);
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::set<char> seen;
  for (int i = 0; i < 400; ++i) {
    Result<SassValue> id = string_unique_id(ArgumentResult(), context);
    ASSERT_TRUE(id.ok());
    const std::string& text = id.value().string_text();
    ASSERT_EQ(text.size(), 15u);
    ASSERT_EQ(text.substr(0, 3), "id-");
    for (char c : text.substr(3)) {
      ASSERT_NE(alphabet.find(c), std::string::npos) << text;
      seen.insert(c);
    }
  }
  // 4800 draws leave some character unseen with odds far below one in a million.
  EXPECT_EQ(seen.size(), alphabet.size());
}

}  // namespace
}  // namespace tovin
