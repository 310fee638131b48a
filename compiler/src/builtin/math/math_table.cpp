// The table of sass:math: its functions and its constants.
#include <limits>

#include "builtin/module_tables.h"

#include "builtin/math/math_functions.h"

namespace tovin {

// Returns a reference to a table with static storage, so callers may keep it for the life of the
// process. The rows are constant expressions, so nothing is built at run time and the order of
// start-up does not matter.
const BuiltinModuleTable& math_module_table() {
  // Members in the order a module inserts them.
  static constexpr BuiltinRow kRows[] = {
      {"ceil", "ceil", math_ceil, "$number", 46},
      {"floor", "floor", math_floor, "$number", 47},
      {"max", "max", math_max, "$numbers...", 50},
      {"min", "min", math_min, "$numbers...", 49},
      {"round", "round", math_round, "$number", 45},
      {"abs", "abs", math_abs, "$number", 48},
      {"comparable", "compatible", math_compatible, "$number1, $number2", 51},
      {"unitless", "is-unitless", math_is_unitless, "$number", 57},
      {"unit", "unit", math_unit, "$number", 55},
      {"percentage", "percentage", math_percentage, "$number", 44},
      {{}, "clamp", math_clamp, "$min, $number, $max"},
      {{}, "sqrt", math_sqrt, "$number"},
      {{}, "cos", math_cos, "$number"},
      {{}, "sin", math_sin, "$number"},
      {{}, "tan", math_tan, "$number"},
      {{}, "acos", math_acos, "$number"},
      {{}, "asin", math_asin, "$number"},
      {{}, "atan", math_atan, "$number"},
      {{}, "log", math_log, "$number, $base: null"},
      {{}, "pow", math_pow, "$base, $exponent"},
      {{}, "hypot", math_hypot, "$numbers..."},
      {{}, "div", math_div, "$number1, $number2"},
      {{}, "atan2", math_atan2, "$y, $x"},
      {"random", "random", math_random, "$limit: null", 52},
  };
  // The safe integers are 2^53 - 1 and its negative, the ends of the range where neighbouring
  // integers stay distinct as doubles. epsilon is 2^-52, the gap between 1 and the next double.
  // numeric_limits::min() is the smallest positive normal double, not the most negative one, which
  // would be -max().
  static constexpr BuiltinVariableRow kVariables[] = {
      {"e", 2.718281828459045},
      {"pi", 3.141592653589793},
      {"epsilon", 0x1p-52},
      {"max-safe-integer", 9007199254740991.0},
      {"min-safe-integer", -9007199254740991.0},
      {"max-number", std::numeric_limits<double>::max()},
      {"min-number", std::numeric_limits<double>::min()},
  };
  // Ties both arrays to the module name. They are static like the table itself, which matters if
  // it refers to them instead of copying.
  static constexpr BuiltinModuleTable kTable{"sass:math", kRows, kVariables, {}};
  return kTable;
}

}  // namespace tovin
