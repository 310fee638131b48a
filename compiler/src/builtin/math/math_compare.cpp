// max, min and clamp: one of the arguments, unchanged, chosen by the comparison operators.
#include <string>
#include <utility>
#include <vector>

#include "builtin/argument_assert.h"
#include "builtin/math/math_functions.h"
#include "error/sass_error.h"
#include "unit/unit.h"
#include "value/argument_result.h"
#include "value/binary_op.h"
#include "value/builtin_context.h"

namespace tovin {

namespace {

// Scans once and keeps the index of the best value so far. For max of 1, 3, 2 the index moves from
// 0 to 1 and stays, since 2 > 3 does not hold. Both operators passed in are strict, so among equal
// values the earliest argument is returned, with its own unit.
Result<SassValue> math_compare_best(ArgumentResult& arguments, BuiltinContext& context, BinaryOp op) {
  // Must come first: the scan starts from values[0], which an empty argument list would not have.
  TOVIN_TRY(require_some_argument(arguments));
  SourceSpan span = arguments.span;
  std::vector<SpannedValue> values = TOVIN_TRY(std::move(arguments).get_variadic());
  // Every argument is checked before any comparison.
  for (const SpannedValue& v : values) TOVIN_TRY(assert_number_value(v.value, span));
  size_t best = 0;
  for (size_t i = 1; i < values.size(); ++i) {
    // The candidate is the left operand and the current best the right one; swapping them would
    // turn max into min. An operator error, such as one for units that cannot be compared, ends
    // the scan.
    SassValue better = TOVIN_TRY(context.apply_operator(values[i].value, op, values[best].value, span));
    if (better.kind() == SassValue::Kind::True) best = i;
  }
  return std::move(values[best].value);
}

// "$<first> has unit u but $<second> is unitless. Arguments must all have units or all be unitless."
ErrorPtr math_compare_unit_mismatch(std::string_view first, const SassNumber& a, std::string_view second,
                                    const SassNumber& b, SourceSpan span) {
  std::string message = "$";
  message += first;
  // Exactly one of the two numbers may be unitless, which both calls in math_clamp make sure of.
  // With 1 and 2px the text starts "$min is unitless but $number has unit px"; with the two
  // swapped, the other branch names the unit first.
  if (a.is_unitless()) {
    message += " is unitless but $";
    message += second;
    message += " has unit ";
    b.unit.write_text(message);
  } else {
    message += " has unit ";
    a.unit.write_text(message);
    message += " but $";
    message += second;
    message += " is unitless";
  }
  message += ". Arguments must all have units or all be unitless.";
  return SassError::from_message(std::move(message), span);
}

}  // namespace

Result<SassValue> math_max(ArgumentResult&& arguments, BuiltinContext& context) {
  return math_compare_best(arguments, context, BinaryOp::GreaterThan);
}

Result<SassValue> math_min(ArgumentResult&& arguments, BuiltinContext& context) {
  return math_compare_best(arguments, context, BinaryOp::LessThan);
}

Result<SassValue> math_clamp(ArgumentResult&& arguments, BuiltinContext& context) {
  TOVIN_TRY(arguments.max_args(3));
  SourceSpan span = arguments.span;
  SpannedValue min = TOVIN_TRY(arguments.get_err(0, "min"));
  TOVIN_TRY(assert_number_argument(min.value, "min", span));
  SpannedValue number = TOVIN_TRY(arguments.get_err(1, "number"));
  TOVIN_TRY(assert_number_argument(number.value, "number", span));
  SpannedValue max = TOVIN_TRY(arguments.get_err(2, "max"));
  TOVIN_TRY(assert_number_argument(max.value, "max", span));

  // Only to reject incomparable units between the bounds.
  TOVIN_TRY(context.apply_operator(min.value, BinaryOp::LessThanEqual, max.value, span));
  const SassNumber& lo = min.value.as_number();
  const SassNumber& x = number.value.as_number();
  const SassNumber& hi = max.value.as_number();
  // Past this line the lower bound and the number either both have units or both lack them, so
  // comparing the upper bound with one of them is enough for the next test.
  if (lo.is_unitless() != x.is_unitless()) return math_compare_unit_mismatch("min", lo, "number", x, span);
  if (!lo.is_unitless() && hi.is_unitless()) return math_compare_unit_mismatch("min", lo, "max", hi, span);

  // Ordered exactly: a number equal to the lower bound is itself, whatever the upper bound.
  auto holds = [&](const SassValue& lhs, BinaryOp op, const SassValue& rhs) -> Result<bool> {
    SassValue answer = TOVIN_TRY(context.apply_operator(lhs, op, rhs, span));
    return answer.kind() == SassValue::Kind::True;
  };
  // The order of these tests decides the result when bounds cross. For 5, 5, 3 the first test
  // fails and the second holds, so the number 5 is returned and the upper bound 3 is never
  // consulted. For 1, 9, 6 both fail, 6 < 9 holds, and the result is 6.
  if (TOVIN_TRY(holds(min.value, BinaryOp::GreaterThan, number.value))) return std::move(min.value);
  if (TOVIN_TRY(holds(min.value, BinaryOp::GreaterThanEqual, number.value))) return std::move(number.value);
  if (TOVIN_TRY(holds(max.value, BinaryOp::LessThan, number.value))) return std::move(max.value);
  return std::move(number.value);
}

}  // namespace tovin
