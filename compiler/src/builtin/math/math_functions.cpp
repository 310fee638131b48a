/*
 * Finds the sass:math functions by name, either singly through a global name or as the module's
 * full member list. Both ways lead to the same function pointers, so a function behaves alike
 * however it is reached, but the names and the sets differ.
 */
#include "builtin/math/math_functions.h"

#include <string_view>

#include "builtin/module_functions.h"
// A function pointer becomes a BuiltinFn only where its parameter and result types are complete.
#include "value/argument_result.h"
#include "value/sass_value.h"

namespace tovin {

// Two functions go by another name here than in the module: comparable is the member compatible,
// and unitless is is-unitless. Members without a global name, such as clamp, sqrt and div, fall
// through to the empty BuiltinFn.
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

std::span<const BuiltinMember> math_module_members() {
  // Static because the returned span only points at the array.
  static constexpr BuiltinMember kMathMembers[] = {
      {"ceil", math_ceil},
      {"floor", math_floor},
      {"max", math_max},
      {"min", math_min},
      {"round", math_round},
      {"abs", math_abs},
      {"compatible", math_compatible},
      {"is-unitless", math_is_unitless},
      {"unit", math_unit},
      {"percentage", math_percentage},
      {"clamp", math_clamp},
      {"sqrt", math_sqrt},
      {"cos", math_cos},
      {"sin", math_sin},
      {"tan", math_tan},
      {"acos", math_acos},
      {"asin", math_asin},
      {"atan", math_atan},
      {"log", math_log},
      {"pow", math_pow},
      {"hypot", math_hypot},
      {"div", math_div},
      {"atan2", math_atan2},
      {"random", math_random},
  };
  return kMathMembers;
}

}  // namespace tovin
