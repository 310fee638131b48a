// The list of the built-in tables, and the parameter lists of their rows, read once.
#include <optional>
#include <unordered_map>

#include "builtin/builtin_parameters.h"
#include "builtin/module_tables.h"

namespace tovin {

std::span<const BuiltinModuleTable* const> builtin_tables() {
  static const BuiltinModuleTable* const kTables[] = {
      &color_module_table(),    &list_module_table(),   &map_module_table(),    &math_module_table(),
      &meta_module_table(),     &selector_module_table(), &string_module_table(), &global_only_table(),
  };
  return kTables;
}

const BuiltinParameters* builtin_row_parameters(const BuiltinRow& row) {
  // Keyed by the row's address: every row lives in a table for the whole process.
  static const std::unordered_map<const BuiltinRow*, BuiltinParameters> kParameters = [] {
    std::unordered_map<const BuiltinRow*, BuiltinParameters> read;
    for (const BuiltinModuleTable* table : builtin_tables()) {
      for (const BuiltinRow& each : table->functions) {
        if (std::optional<BuiltinParameters> parameters = parse_builtin_parameters(each.parameters)) {
          read.emplace(&each, std::move(*parameters));
        }
      }
    }
    return read;
  }();
  auto found = kParameters.find(&row);
  return found == kParameters.end() ? nullptr : &found->second;
}

}  // namespace tovin
