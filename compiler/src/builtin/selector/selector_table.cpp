// The table of sass:selector.
#include "builtin/module_tables.h"

#include "builtin/selector/selector_functions.h"

namespace tovin {

// Describes the functions of sass:selector as constant rows behind one shared table. A row ties a
// global name and a member name to one function, so selector-unify and unify both run
// selector_unify, and spells its parameters as Sass text. The table is static, so the returned
// reference stays valid after the call.
const BuiltinModuleTable& selector_module_table() {
  // Members in the order a module inserts them.
  static constexpr BuiltinRow kRows[] = {
      {"is-superselector", "is-superselector", selector_is_superselector, "$super, $sub", 67},
      {"selector-append", "append", selector_append, "$selectors...", 71},
      {"selector-extend", "extend", selector_extend, "$selector, $extendee, $extender", 72},
      {"selector-nest", "nest", selector_nest, "$selectors...", 70},
      {"selector-parse", "parse", selector_parse, "$selector", 69},
      {"selector-replace", "replace", selector_replace, "$selector, $original, $replacement", 73},
      {"selector-unify", "unify", selector_unify, "$selector1, $selector2", 74},
      {"simple-selectors", "simple-selectors", selector_simple_selectors, "$selector", 68},
  };
  static constexpr BuiltinModuleTable kTable{"sass:selector", kRows, {}, {}};
  return kTable;
}

}  // namespace tovin
