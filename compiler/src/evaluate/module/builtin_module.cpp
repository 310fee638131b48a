/*
 * Copies a library table into a new module on every call, so two loads of one built-in URL get
 * separate module objects. Function rows with an empty member name are skipped; variables and
 * mixins are all inserted.
 */
#include "evaluate/module/builtin_module.h"

#include "evaluate/module/module.h"
#include "value/builtin_table.h"
#include "value/sass_value.h"

namespace tovin {

Rc<Module> build_builtin_module(const BuiltinModuleTable& table) {
  Rc<Module> module = Module::new_builtin();
  for (const BuiltinRow& row : table.functions) {
    if (!row.member.empty()) module->insert_builtin_fn(row.member, row.fn, row.updates_first_argument);
  }
  for (const BuiltinVariableRow& variable : table.variables) {
    module->insert_builtin_var(variable.name, SassValue::number(variable.number));
  }
  for (const BuiltinMixinRow& mixin : table.mixins) module->insert_builtin_mixin(mixin.name, mixin.fn);
  return module;
}

}  // namespace tovin
