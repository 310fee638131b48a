/*
 * Finds the string functions by name in two ways: one global name at a time, or as the whole
 * member list of the module. The names can differ, as with str-length and length, yet both lead to
 * string_length.
 */
#include "builtin/string/string_functions.h"

#include <string_view>

#include "builtin/module_functions.h"
// A function pointer becomes a BuiltinFn only where its parameter and result types are complete.
#include "value/argument_result.h"
#include "value/sass_value.h"

namespace tovin {

BuiltinFn string_global_function(std::string_view name) {
  if (name == "to-upper-case") return string_to_upper_case;
  if (name == "to-lower-case") return string_to_lower_case;
  if (name == "str-length") return string_length;
  if (name == "quote") return string_quote;
  if (name == "unquote") return string_unquote;
  if (name == "str-slice") return string_slice;
  if (name == "str-index") return string_index;
  if (name == "str-insert") return string_insert;
  if (name == "unique-id") return string_unique_id;
  // An empty BuiltinFn says that the name is no global string function, so test the result before
  // calling it.
  return {};
}

std::span<const BuiltinMember> string_module_members() {
  static constexpr BuiltinMember kStringMembers[] = {
      {"quote", string_quote},
      {"index", string_index},
      {"insert", string_insert},
      {"length", string_length},
      {"slice", string_slice},
      {"to-lower-case", string_to_lower_case},
      {"to-upper-case", string_to_upper_case},
      {"unique-id", string_unique_id},
      {"unquote", string_unquote},
  };
  // The span views a static array and stays valid after the return.
  return kStringMembers;
}

}  // namespace tovin
