#pragma once
// The functions of sass:math, one per member; the global names reach the same ones.
#include "value/callable.h"

namespace tovin {

Result<SassValue> math_ceil(ArgumentResult&& arguments, Visitor& visitor);
Result<SassValue> math_floor(ArgumentResult&& arguments, Visitor& visitor);
Result<SassValue> math_round(ArgumentResult&& arguments, Visitor& visitor);
Result<SassValue> math_abs(ArgumentResult&& arguments, Visitor& visitor);
Result<SassValue> math_max(ArgumentResult&& arguments, Visitor& visitor);
Result<SassValue> math_min(ArgumentResult&& arguments, Visitor& visitor);
Result<SassValue> math_clamp(ArgumentResult&& arguments, Visitor& visitor);
Result<SassValue> math_compatible(ArgumentResult&& arguments, Visitor& visitor);
Result<SassValue> math_is_unitless(ArgumentResult&& arguments, Visitor& visitor);
Result<SassValue> math_unit(ArgumentResult&& arguments, Visitor& visitor);
Result<SassValue> math_percentage(ArgumentResult&& arguments, Visitor& visitor);
Result<SassValue> math_random(ArgumentResult&& arguments, Visitor& visitor);
Result<SassValue> math_sqrt(ArgumentResult&& arguments, Visitor& visitor);
Result<SassValue> math_cos(ArgumentResult&& arguments, Visitor& visitor);
Result<SassValue> math_sin(ArgumentResult&& arguments, Visitor& visitor);
Result<SassValue> math_tan(ArgumentResult&& arguments, Visitor& visitor);
Result<SassValue> math_acos(ArgumentResult&& arguments, Visitor& visitor);
Result<SassValue> math_asin(ArgumentResult&& arguments, Visitor& visitor);
Result<SassValue> math_atan(ArgumentResult&& arguments, Visitor& visitor);
Result<SassValue> math_atan2(ArgumentResult&& arguments, Visitor& visitor);
Result<SassValue> math_log(ArgumentResult&& arguments, Visitor& visitor);
Result<SassValue> math_pow(ArgumentResult&& arguments, Visitor& visitor);
Result<SassValue> math_hypot(ArgumentResult&& arguments, Visitor& visitor);
Result<SassValue> math_div(ArgumentResult&& arguments, Visitor& visitor);

}  // namespace tovin
