#include "builtin/builtin_library.h"

#include "builtin/global_function_table.h"
#include "builtin/module_tables.h"

namespace tovin {

const Builtin* find_global_builtin(Identifier name) { return GlobalFunctionTable::get().find(name); }

const BuiltinModuleTable* find_builtin_module_table(std::string_view url) {
  for (const BuiltinModuleTable* table : builtin_tables()) {
    if (!table->url.empty() && table->url == url) return table;
  }
  return nullptr;
}

}  // namespace tovin
