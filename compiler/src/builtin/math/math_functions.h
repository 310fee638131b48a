/*
 * Declares the sass:math functions with one shared signature, so that each can be stored as a
 * BuiltinFn in the name lookup and the member list. A call hands its arguments over as an rvalue,
 * which lets a function move values out of them, and gets back a value or an error.
 */
#pragma once
// The functions of sass:math, one per member; the global names reach the same ones.
#include "value/callable.h"

namespace tovin {

Result<SassValue> math_ceil(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> math_floor(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> math_round(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> math_abs(ArgumentResult&& arguments, BuiltinContext& context);
// This and math_min run the same scan with opposite operators, and return one of the arguments
// unchanged.
Result<SassValue> math_max(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> math_min(ArgumentResult&& arguments, BuiltinContext& context);
// The arguments come in the order min, number, max, and the result is one of the three as it was
// passed.
Result<SassValue> math_clamp(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> math_compatible(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> math_is_unitless(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> math_unit(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> math_percentage(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> math_random(ArgumentResult&& arguments, BuiltinContext& context);
// From here to math_div the functions are module members only; no global name leads to them.
Result<SassValue> math_sqrt(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> math_cos(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> math_sin(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> math_tan(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> math_acos(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> math_asin(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> math_atan(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> math_atan2(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> math_log(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> math_pow(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> math_hypot(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> math_div(ArgumentResult&& arguments, BuiltinContext& context);

}  // namespace tovin
