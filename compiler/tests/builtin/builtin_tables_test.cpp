// The module tables: their parameter lists read, the global table drawn from them, and every
// parameter list as long as the function behind it accepts.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "builtin/builtin_parameters.h"
#include "builtin/global_function_table.h"
#include "builtin/module_tables.h"
#include "error/sass_error.h"
#include "evaluate/builtin_context.h"
#include "evaluate/environment.h"
#include "evaluate/visitor.h"
#include "options/compile_options.h"
#include "selector/extend/extension_store.h"
#include "source/source_map.h"
#include "value/argument_result.h"
#include "value/sass_value.h"

namespace tovin {
namespace {

// The parameters written back as a table row writes them, or "invalid".
std::string builtin_tables_test_read(std::string_view text) {
  std::optional<BuiltinParameters> read = parse_builtin_parameters(text);
  if (!read) return "invalid";
  std::string out;
  for (const BuiltinParameter& parameter : read->parameters) {
    if (!out.empty()) out += ", ";
    out += '$';
    out += parameter.name;
    if (parameter.has_default) {
      out += ": ";
      out += parameter.default_text;
    }
  }
  if (read->has_rest()) {
    if (!out.empty()) out += ", ";
    out += '$';
    out += read->rest;
    out += "...";
  }
  return out;
}

TEST(BuiltinTables, ParameterListsRead) {
  struct Case {
    std::string_view text;
    std::string_view read;
  } cases[] = {
      {"", ""},
      {"$list", "$list"},
      {"$list1, $list2, $separator: auto, $bracketed: auto", "$list1, $list2, $separator: auto, $bracketed: auto"},
      {"$color1,$color2,  $weight:50%", "$color1, $color2, $weight: 50%"},
      {"$map, $key, $keys...", "$map, $key, $keys..."},
      {"$args...", "$args..."},
      {"$string, $end-at: -1", "$string, $end-at: -1"},
      {"list", "invalid"},
      {"$", "invalid"},
      {"$a,", "invalid"},
      {"$a:", "invalid"},
      {"$args..., $b", "invalid"},
      {"$args...: 1", "invalid"},
      {"$...", "invalid"},
  };
  for (const Case& c : cases) EXPECT_EQ(builtin_tables_test_read(c.text), c.read) << c.text;
}

TEST(BuiltinTables, GlobalNamesAreEachOnceInTheirOrder) {
  std::set<std::string_view> names;
  std::set<unsigned> ranks;
  for (const BuiltinModuleTable* table : builtin_tables()) {
    for (const BuiltinRow& row : table->functions) {
      EXPECT_TRUE(row.fn) << row.member;
      EXPECT_FALSE(row.global.empty() && row.member.empty());
      EXPECT_NE(builtin_row_parameters(row), nullptr) << row.parameters;
      if (row.global.empty()) continue;
      EXPECT_TRUE(names.insert(row.global).second) << row.global;
      EXPECT_TRUE(ranks.insert(row.global_rank).second) << row.global;
      EXPECT_NE(GlobalFunctionTable::get().find(Identifier::from_text(row.global)), nullptr) << row.global;
    }
  }
  EXPECT_EQ(GlobalFunctionTable::get().size(), names.size());
  EXPECT_EQ(names.size(), 84u);
  // Ranks 0 to 83: the global order has no gap.
  EXPECT_EQ(*ranks.rbegin() + 1, ranks.size());
}

// One positional argument past a list without a rest parameter is refused with the count
// the list gives, so a table's parameters say how many arguments its function takes.
TEST(BuiltinTables, ParameterCountsAreWhatTheFunctionsAllow) {
  CompileOptions options = CompileOptions::defaults();
  SourceMap map;
  Visitor visitor{options, map, SourceSpan(), Environment::make()};
  EvaluatorBuiltinContext context(visitor);
  for (const BuiltinModuleTable* table : builtin_tables()) {
    for (const BuiltinRow& row : table->functions) {
      const BuiltinParameters& parameters = *builtin_row_parameters(row);
      if (parameters.has_rest()) continue;
      const size_t count = parameters.parameters.size();
      ArgumentResult arguments;
      arguments.positional.assign(count + 1, SassValue::null());
      Result<SassValue> result = row.fn(std::move(arguments), context);
      std::string expected = "Only " + std::to_string(count) + (count == 1 ? " argument" : " arguments");
      expected += " allowed, but " + std::to_string(count + 1) + (count == 0 ? " was passed." : " were passed.");
      ASSERT_FALSE(result.ok()) << row.member << row.global;
      EXPECT_EQ(result.error().message(), expected) << row.member << row.global;
    }
  }
}

}  // namespace
}  // namespace tovin
