// The table of sass:string.
#include "builtin/module_tables.h"

#include "builtin/string/string_functions.h"

namespace tovin {

// Describes the functions of sass:string as constant rows behind one shared table. The rows name
// the same members, in the same order, as string_module_members, and their global names match
// string_global_function, so a change to a name belongs in both places. "$end-at: -1" repeats the
// default that string_slice applies itself.
const BuiltinModuleTable& string_module_table() {
  // Members in the order a module inserts them.
  static constexpr BuiltinRow kRows[] = {
      {"quote", "quote", string_quote, "$string", 78},
      {"str-index", "index", string_index, "$string, $substring", 81},
      {"str-insert", "insert", string_insert, "$string, $insert, $index", 82},
      {"str-length", "length", string_length, "$string", 77},
      {"str-slice", "slice", string_slice, "$string, $start-at, $end-at: -1", 80},
      {"to-lower-case", "to-lower-case", string_to_lower_case, "$string", 76},
      {"to-upper-case", "to-upper-case", string_to_upper_case, "$string", 75},
      {"unique-id", "unique-id", string_unique_id, "", 83},
      {"unquote", "unquote", string_unquote, "$string", 79},
  };
  static constexpr BuiltinModuleTable kTable{"sass:string", kRows, {}, {}};
  return kTable;
}

}  // namespace tovin
