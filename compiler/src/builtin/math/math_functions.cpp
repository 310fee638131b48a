#include "builtin/math/math_functions.h"

#include <string_view>

#include "builtin/module_functions.h"

namespace tovin {

BuiltinFn math_global_function(std::string_view name) {
  if (name == "percentage") return math_percentage;
  if (name == "round") return math_round;
  if (name == "ceil") return math_ceil;
  if (name == "floor") return math_floor;
  if (name == "abs") return math_abs;
  if (name == "min") return math_min;
  if (name == "max") return math_max;
  if (name == "comparable") return math_compatible;
  if (name == "random") return math_random;
  if (name == "unit") return math_unit;
  if (name == "unitless") return math_is_unitless;
  return {};
}

}  // namespace tovin
