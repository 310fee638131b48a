// The table of sass:list.
#include "builtin/module_tables.h"

#include "builtin/list/list_functions.h"

namespace tovin {

// In a row the global name stands first and the member name second. They differ for
// list-separator, whose member is separator, and slash leaves the first empty because it is
// reachable as a member only.
const BuiltinModuleTable& list_module_table() {
  // Members in the order a module inserts them.
  static constexpr BuiltinRow kRows[] = {
      {"append", "append", list_append, "$list, $val, $separator: auto", 33, true},
      {"index", "index", list_index, "$list, $value", 36},
      {"is-bracketed", "is-bracketed", list_is_bracketed, "$list", 35},
      {"join", "join", list_join, "$list1, $list2, $separator: auto, $bracketed: auto", 34},
      {"length", "length", list_length, "$list", 29},
      {"list-separator", "separator", list_separator, "$list", 31},
      {"nth", "nth", list_nth, "$list, $n", 30},
      {"set-nth", "set-nth", list_set_nth, "$list, $n, $value", 32},
      {"zip", "zip", list_zip, "$lists...", 37},
      {{}, "slash", list_slash, "$elements..."},
  };
  // The same table type serves modules with different row counts, so it views kRows instead of
  // holding it; kRows must stay static too.
  static constexpr BuiltinModuleTable kTable{"sass:list", kRows, {}, {}};
  return kTable;
}

}  // namespace tovin
