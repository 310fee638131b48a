/*
 * Finds the sass:map functions by name in two separate ways: one global name is looked up by
 * comparison, and the module's members are handed out as one ordered list. Adding a function to
 * one does not add it to the other.
 */
#include "builtin/map/map_functions.h"

#include <string_view>

#include "builtin/module_functions.h"
// A function pointer becomes a BuiltinFn only where its parameter and result types are complete.
#include "value/argument_result.h"
#include "value/sass_value.h"

namespace tovin {

// An unlisted name gives an empty BuiltinFn; set, deep-merge and deep-remove end there too.
BuiltinFn map_global_function(std::string_view name) {
  if (name == "map-get") return map_get;
  if (name == "map-has-key") return map_has_key;
  if (name == "map-keys") return map_keys;
  if (name == "map-values") return map_values;
  if (name == "map-merge") return map_merge;
  if (name == "map-remove") return map_remove;
  return {};
}

std::span<const BuiltinMember> map_module_members() {
  static constexpr BuiltinMember kMapMembers[] = {
      {"get", map_get},
      {"has-key", map_has_key},
      {"keys", map_keys},
      {"merge", map_merge},
      {"remove", map_remove},
      {"values", map_values},
      {"set", map_set},
      {"deep-merge", map_deep_merge},
      {"deep-remove", map_deep_remove},
  };
  return kMapMembers;
}

}  // namespace tovin
