#pragma once
// The functions of sass:meta, one per member; the global names reach the same ones.
#include "value/callable.h"

namespace tovin {

// Values: what a value is and how it reads.
Result<SassValue> meta_feature_exists(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> meta_inspect(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> meta_type_of(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> meta_keywords(ArgumentResult&& arguments, BuiltinContext& context);

// Whether a name is bound where the call runs.
Result<SassValue> meta_global_variable_exists(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> meta_variable_exists(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> meta_function_exists(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> meta_mixin_exists(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> meta_content_exists(ArgumentResult&& arguments, BuiltinContext& context);

// The members of a loaded module.
Result<SassValue> meta_module_variables(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> meta_module_functions(ArgumentResult&& arguments, BuiltinContext& context);

// Function references and dynamic calls.
Result<SassValue> meta_get_function(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> meta_call(ArgumentResult&& arguments, BuiltinContext& context);

// The parts of a calculation.
Result<SassValue> meta_calc_args(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> meta_calc_name(ArgumentResult&& arguments, BuiltinContext& context);

// The module's one mixin: runs another stylesheet's statements where it is included.
Status meta_load_css(ArgumentResult&& arguments, BuiltinContext& context);

}  // namespace tovin
