/*
 * Connects Sass names to the functions that implement them, in two separate ways: a lookup by
 * global name and a fixed list of module members. Both lead to the same functions, but the module
 * list also has module-variables, module-functions, calc-args and calc-name, which the global
 * lookup does not know. A function meant for both has to be entered in both.
 */
#include "builtin/meta/meta_functions.h"

#include <string_view>

#include "builtin/module_functions.h"
#include "value/argument_result.h"
#include "value/sass_value.h"

namespace tovin {

// Names are compared exactly, hyphens included, so type_of finds nothing here.
BuiltinFn meta_global_function(std::string_view name) {
  if (name == "feature-exists") return meta_feature_exists;
  if (name == "type-of") return meta_type_of;
  if (name == "inspect") return meta_inspect;
  if (name == "variable-exists") return meta_variable_exists;
  if (name == "global-variable-exists") return meta_global_variable_exists;
  if (name == "mixin-exists") return meta_mixin_exists;
  if (name == "function-exists") return meta_function_exists;
  if (name == "get-function") return meta_get_function;
  if (name == "call") return meta_call;
  if (name == "content-exists") return meta_content_exists;
  if (name == "keywords") return meta_keywords;
  // An empty function means the name is not one of these; callers must test for it before calling.
  return {};
}

std::span<const BuiltinMember> meta_module_members() {
  static constexpr BuiltinMember kMetaMembers[] = {
      {"feature-exists", meta_feature_exists},
      {"inspect", meta_inspect},
      {"type-of", meta_type_of},
      {"keywords", meta_keywords},
      {"global-variable-exists", meta_global_variable_exists},
      {"variable-exists", meta_variable_exists},
      {"function-exists", meta_function_exists},
      {"mixin-exists", meta_mixin_exists},
      {"content-exists", meta_content_exists},
      {"module-variables", meta_module_variables},
      {"module-functions", meta_module_functions},
      {"get-function", meta_get_function},
      {"call", meta_call},
      {"calc-args", meta_calc_args},
      {"calc-name", meta_calc_name},
  };
  // The span points into a static array, so it stays valid after the return.
  return kMetaMembers;
}

}  // namespace tovin
