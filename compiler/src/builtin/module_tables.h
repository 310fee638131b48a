#pragma once
// The table of each built-in module, and of the global functions that belong to no module;
// the global function table and the modules are drawn from them.
#include <span>

#include "value/builtin_table.h"

namespace tovin {

const BuiltinModuleTable& color_module_table();
const BuiltinModuleTable& list_module_table();
const BuiltinModuleTable& map_module_table();
const BuiltinModuleTable& math_module_table();
const BuiltinModuleTable& meta_module_table();
const BuiltinModuleTable& selector_module_table();
const BuiltinModuleTable& string_module_table();
const BuiltinModuleTable& global_only_table();

// Every table above: the modules, then the global-only one.
std::span<const BuiltinModuleTable* const> builtin_tables();

struct BuiltinParameters;
// The row's parameter list, read from its text when first asked for any row; null for a row of
// no table above or one whose text does not read. The lists hold interned names and are kept
// for the process, so the first call must come outside any compile (whose names die with it);
// only the checks of the tables read them.
const BuiltinParameters* builtin_row_parameters(const BuiltinRow& row);

}  // namespace tovin
