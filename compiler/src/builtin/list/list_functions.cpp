/*
 * Offers the list functions in two ways: by global name, and as the members of sass:list. Both
 * reach the same implementations, but the names differ in places: the global list-separator is the
 * member separator, and slash has no global name, so looking it up gives the empty BuiltinFn that
 * any unknown name gives.
 */
#include "builtin/list/list_functions.h"

#include <string_view>

#include "builtin/module_functions.h"
// A function pointer becomes a BuiltinFn only where its parameter and result types are complete.
#include "value/argument_result.h"
#include "value/sass_value.h"

namespace tovin {

BuiltinFn list_global_function(std::string_view name) {
  if (name == "length") return list_length;
  if (name == "nth") return list_nth;
  if (name == "list-separator") return list_separator;
  if (name == "set-nth") return list_set_nth;
  if (name == "append") return list_append;
  if (name == "join") return list_join;
  if (name == "is-bracketed") return list_is_bracketed;
  if (name == "index") return list_index;
  if (name == "zip") return list_zip;
  return {};
}

std::span<const BuiltinMember> list_module_members() {
  // Static, so the span returned stays valid after the call.
  static constexpr BuiltinMember kListMembers[] = {
      {"append", list_append},
      {"index", list_index},
      {"is-bracketed", list_is_bracketed},
      {"join", list_join},
      {"length", list_length},
      {"separator", list_separator},
      {"nth", list_nth},
      {"set-nth", list_set_nth},
      {"zip", list_zip},
      {"slash", list_slash},
  };
  return kListMembers;
}

}  // namespace tovin
