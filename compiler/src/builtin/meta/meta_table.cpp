// The table of sass:meta: its functions and its mixin load-css.
#include "builtin/module_tables.h"

#include "builtin/meta/meta_functions.h"

namespace tovin {

// The table and its rows are static constants, so the returned reference stays valid for the whole
// process. Rows that start with `{}` leave the first name empty and carry only the second, as with
// calc-name.
const BuiltinModuleTable& meta_module_table() {
  // Members in the order a module inserts them.
  static constexpr BuiltinRow kRows[] = {
      {"feature-exists", "feature-exists", meta_feature_exists, "$feature", 54},
      {"inspect", "inspect", meta_inspect, "$value", 58},
      {"type-of", "type-of", meta_type_of, "$value", 56},
      {"keywords", "keywords", meta_keywords, "$args", 66},
      {"global-variable-exists", "global-variable-exists", meta_global_variable_exists, "$name, $module: null", 60},
      {"variable-exists", "variable-exists", meta_variable_exists, "$name", 59},
      {"function-exists", "function-exists", meta_function_exists, "$name, $module: null", 62},
      {"mixin-exists", "mixin-exists", meta_mixin_exists, "$name, $module: null", 61},
      {"content-exists", "content-exists", meta_content_exists, "", 65},
      {{}, "module-variables", meta_module_variables, "$module"},
      {{}, "module-functions", meta_module_functions, "$module"},
      {"get-function", "get-function", meta_get_function, "$name, $css: false, $module: null", 63},
      {"call", "call", meta_call, "$function, $args...", 64},
      {{}, "calc-args", meta_calc_args, "$calc"},
      {{}, "calc-name", meta_calc_name, "$calc"},
  };
  // load-css needs a row type of its own: its implementation returns a bare Status, while a
  // function row's returns a value.
  static constexpr BuiltinMixinRow kMixins[] = {
      {"load-css", meta_load_css, "$module, $with: null"},
  };
  // The empty slot between functions and mixins stays empty, as build_meta_module also inserts
  // nothing but those two sorts of member.
  static constexpr BuiltinModuleTable kTable{"sass:meta", kRows, {}, kMixins};
  return kTable;
}

}  // namespace tovin
