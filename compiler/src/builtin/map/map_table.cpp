// The table of sass:map.
#include "builtin/module_tables.h"

#include "builtin/map/map_functions.h"

namespace tovin {

// The rows keep the order of map_module_members, from get to deep-remove, so a change to one order
// belongs in both. Row fields are filled by position: set has no global name, yet writes its 0 in
// order to reach the flag behind it.
const BuiltinModuleTable& map_module_table() {
  // Members in the order a module inserts them.
  static constexpr BuiltinRow kRows[] = {
      {"map-get", "get", map_get, "$map, $key, $keys...", 38},
      {"map-has-key", "has-key", map_has_key, "$map, $key, $keys...", 39},
      {"map-keys", "keys", map_keys, "$map", 40},
      {"map-merge", "merge", map_merge, "$map1, $args...", 42, true},
      {"map-remove", "remove", map_remove, "$map, $keys...", 43, true},
      {"map-values", "values", map_values, "$map", 41},
      {{}, "set", map_set, "$map, $args...", 0, true},
      {{}, "deep-merge", map_deep_merge, "$map1, $map2"},
      {{}, "deep-remove", map_deep_remove, "$map, $key, $keys..."},
  };
  static constexpr BuiltinModuleTable kTable{"sass:map", kRows, {}, {}};
  return kTable;
}

}  // namespace tovin
