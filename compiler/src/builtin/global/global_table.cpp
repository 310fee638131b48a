// The table of the global functions that belong to no module.
#include "builtin/module_tables.h"

#include "builtin/global/global_if.h"

namespace tovin {

const BuiltinModuleTable& global_only_table() {
  static constexpr BuiltinRow kRows[] = {
      {"if", {}, global_if, "$condition, $if-true, $if-false", 53},
  };
  static constexpr BuiltinModuleTable kTable{{}, kRows, {}, {}};
  return kTable;
}

}  // namespace tovin
