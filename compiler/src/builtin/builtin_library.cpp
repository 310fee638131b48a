/*
 * Looks up global functions by interned name and module tables by exact URL, and interns the
 * library's names up front by walking the same list of tables.
 */
#include "builtin/builtin_library.h"

#include "builtin/global_function_table.h"
#include "builtin/module_tables.h"
#include "interner/interner.h"
#include "value/builtin_table.h"

namespace tovin {

const Builtin* find_global_builtin(Identifier name) { return GlobalFunctionTable::get().find(name); }

const BuiltinModuleTable* find_builtin_module_table(std::string_view url) {
  for (const BuiltinModuleTable* table : builtin_tables()) {
    // A table with an empty url belongs to no module, so a lookup of "" must not find it.
    if (!table->url.empty() && table->url == url) return table;
  }
  return nullptr;
}

void intern_builtin_names() {
  (void)GlobalFunctionTable::get();
  for (const BuiltinModuleTable* table : builtin_tables()) {
    for (const BuiltinRow& row : table->functions) (void)Identifier::from_text(row.member);
    for (const BuiltinVariableRow& variable : table->variables) (void)Identifier::from_text(variable.name);
    for (const BuiltinMixinRow& mixin : table->mixins) (void)Identifier::from_text(mixin.name);
  }
}

}  // namespace tovin
