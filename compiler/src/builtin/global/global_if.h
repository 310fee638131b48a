#pragma once
// The global if() as a function value (get-function("if")); a written if() is a ternary
// expression that evaluates only its chosen branch.
#include "value/callable.h"
#include "value/sass_value.h"

namespace tovin {

Result<SassValue> global_if(ArgumentResult&& args, BuiltinContext& context);

}  // namespace tovin
