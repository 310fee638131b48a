// ceil, floor, round and abs: the argument's number with only its value changed.
#include <cmath>
#include <utility>

#include "builtin/argument_assert.h"
#include "builtin/math/math_functions.h"
#include "error/sass_error.h"
#include "value/argument_result.h"

namespace tovin {

namespace {

// Shared body of ceil, floor and round: it checks the argument, applies round_fn to the bare value
// and hands the unit on, so ceil of 1.2px is 2px.
Result<SassValue> math_rounding_apply(ArgumentResult& arguments, double (*round_fn)(double)) {
  TOVIN_TRY(arguments.max_args(1));
  SpannedValue arg = TOVIN_TRY(arguments.get_err(0, "number"));
  SassNumber number = TOVIN_TRY(assert_number_argument(arg.value, "number", arguments.span));
  // Written so that NaN fails too.
  if (!(std::fabs(number.value()) < INFINITY)) {
    // Infinite and NaN values stop here, so round_fn is called with finite numbers only.
    return SassError::from_text("Infinity or NaN toInt", arguments.span);
  }
  return SassValue::number(round_fn(number.value()), std::move(number.unit));
}

}  // namespace

Result<SassValue> math_ceil(ArgumentResult&& arguments, BuiltinContext&) {
  // The lambda captures nothing and so converts to the plain function pointer; its double
  // parameter also picks one overload of std::ceil.
  return math_rounding_apply(arguments, [](double x) { return std::ceil(x); });
}

// Rounds towards negative infinity, so -1.5 becomes -2.
Result<SassValue> math_floor(ArgumentResult&& arguments, BuiltinContext&) {
  return math_rounding_apply(arguments, [](double x) { return std::floor(x); });
}

// Halves away from zero.
Result<SassValue> math_round(ArgumentResult&& arguments, BuiltinContext&) {
  // 2.5 becomes 3 and -2.5 becomes -3.
  return math_rounding_apply(arguments, [](double x) { return std::round(x); });
}

// Does not go through math_rounding_apply, so an infinite or NaN value is no error here: -infinity
// gives infinity.
Result<SassValue> math_abs(ArgumentResult&& arguments, BuiltinContext&) {
  TOVIN_TRY(arguments.max_args(1));
  SpannedValue arg = TOVIN_TRY(arguments.get_err(0, "number"));
  SassNumber number = TOVIN_TRY(assert_number_argument(arg.value, "number", arguments.span));
  return SassValue::number(std::fabs(number.value()), std::move(number.unit));
}

}  // namespace tovin
