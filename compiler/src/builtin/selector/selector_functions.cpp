/*
 * Publishes the functions of sass:selector twice: by global name through a lookup, and by module
 * name through a list that the module builder reads. Both lead to the same functions, so a new one
 * needs an entry in each.
 */
#include "builtin/selector/selector_functions.h"

#include <string_view>

#include "builtin/module_functions.h"
// A function pointer becomes a BuiltinFn only where its parameter and result types are complete.
#include "value/argument_result.h"
#include "value/sass_value.h"

namespace tovin {

// Most global names carry a prefix that the module drops: "selector-append" here is "append"
// there. is-superselector and simple-selectors are spelled alike in both.
BuiltinFn selector_global_function(std::string_view name) {
  if (name == "is-superselector") return selector_is_superselector;
  if (name == "simple-selectors") return selector_simple_selectors;
  if (name == "selector-parse") return selector_parse;
  if (name == "selector-nest") return selector_nest;
  if (name == "selector-append") return selector_append;
  if (name == "selector-extend") return selector_extend;
  if (name == "selector-replace") return selector_replace;
  if (name == "selector-unify") return selector_unify;
  return {};
}

std::span<const BuiltinMember> selector_module_members() {
  // Static, because the returned span only points at this array.
  static constexpr BuiltinMember kSelectorMembers[] = {
      {"is-superselector", selector_is_superselector},
      {"append", selector_append},
      {"extend", selector_extend},
      {"nest", selector_nest},
      {"parse", selector_parse},
      {"replace", selector_replace},
      {"unify", selector_unify},
      {"simple-selectors", selector_simple_selectors},
  };
  return kSelectorMembers;
}

}  // namespace tovin
