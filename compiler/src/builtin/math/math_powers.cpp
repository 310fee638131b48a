// sqrt, pow, log, hypot and div.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "builtin/argument_assert.h"
#include "builtin/math/math_functions.h"
#include "error/sass_error.h"
#include "unit/unit.h"
#include "utils/shortcuts.h"
#include "value/argument_result.h"
#include "value/binary_op.h"
#include "value/builtin_context.h"
#include "value/fuzzy_float.h"

namespace tovin {

namespace {

Result<double> math_powers_take_unitless(ArgumentResult& arguments, size_t position, std::string_view name) {
  SpannedValue arg = TOVIN_TRY(arguments.get_err(position, name));
  SassNumber number = TOVIN_TRY(assert_number_argument(arg.value, name, arguments.span));
  TOVIN_TRY(assert_no_units(number, name, arguments.span));
  return number.value();
}

}  // namespace

Result<SassValue> math_sqrt(ArgumentResult&& arguments, BuiltinContext&) {
  TOVIN_TRY(arguments.max_args(1));
  return SassValue::number(std::sqrt(TOVIN_TRY(math_powers_take_unitless(arguments, 0, "number"))));
}

// Shortcut: two unitless numbers by position, read in their slots (`exactly_positional`),
// beside the general reading (`max_args`, then each argument taken and checked unitless), which
// the switch off or any other call takes; both raise the same base to the same exponent.
// Compared by the differential test (compiler/tests/differential/) and the math fixtures.
Result<SassValue> math_pow(ArgumentResult&& arguments, BuiltinContext&) {
  if (const SassValue* values = shortcuts_on() ? arguments.exactly_positional(2) : nullptr) {
    if (values[0].is_number() && values[0].as_number().is_unitless() && values[1].is_number() &&
        values[1].as_number().is_unitless()) {
      return SassValue::number(std::pow(values[0].as_number().value(), values[1].as_number().value()));
    }
  }
  TOVIN_TRY(arguments.max_args(2));
  double base = TOVIN_TRY(math_powers_take_unitless(arguments, 0, "base"));
  double exponent = TOVIN_TRY(math_powers_take_unitless(arguments, 1, "exponent"));
  return SassValue::number(std::pow(base, exponent));
}

Result<SassValue> math_log(ArgumentResult&& arguments, BuiltinContext&) {
  TOVIN_TRY(arguments.max_args(2));
  double x = TOVIN_TRY(math_powers_take_unitless(arguments, 0, "number"));
  SassValue base_arg = arguments.default_arg(1, "base", SassValue::null());
  if (base_arg.is_null()) {
    if (fuzzy_is_negative(x)) return SassValue::number(NAN);
    if (fuzzy_is_zero(x)) return SassValue::number(-INFINITY);
    return SassValue::number(std::log(x));
  }
  SassNumber base = TOVIN_TRY(assert_number_argument(base_arg, "base", arguments.span));
  TOVIN_TRY(assert_no_units(base, "base", arguments.span));
  if (base.num.is_zero()) return SassValue::number(0);
  return SassValue::number(std::log(x) / std::log(base.value()));
}

Result<SassValue> math_hypot(ArgumentResult&& arguments, BuiltinContext&) {
  TOVIN_TRY(require_some_argument(arguments));
  SourceSpan span = arguments.span;
  std::vector<SpannedValue> values = TOVIN_TRY(std::move(arguments).get_variadic());
  SassNumber first = TOVIN_TRY(assert_number_value(values[0].value, span));
  double sum = first.value() * first.value();
  for (size_t i = 1; i < values.size(); ++i) {
    SassNumber number = TOVIN_TRY(assert_number_value(values[i].value, span));
    double v = number.value();
    if (first.is_unitless() != number.is_unitless()) {
      std::string message = "Argument 1 ";
      if (first.is_unitless()) {
        message += "is unitless but argument ";
        message += std::to_string(i + 1);
        message += " has unit ";
        number.unit.write_text(message);
      } else {
        message += "has unit ";
        first.unit.write_text(message);
        message += " but argument ";
        message += std::to_string(i + 1);
        message += " is unitless";
      }
      message += ". Arguments must all have units or all be unitless.";
      return SassError::from_message(std::move(message), span);
    }
    if (!first.is_unitless()) {
      if (!first.unit.comparable(number.unit)) {
        std::string message = "Incompatible units ";
        first.unit.write_text(message);
        message += " and ";
        number.unit.write_text(message);
        message += '.';
        return SassError::from_message(std::move(message), span);
      }
      v = convert_unit_value(number.unit, first.unit, v);
    }
    sum += v * v;
  }
  return SassValue::number(std::sqrt(sum), std::move(first.unit));
}

// Shortcut: two arguments by position, divided where they lie (`exactly_positional`), beside the
// general reading (`max_args`, then `get_err` for number1 and number2), which the switch off or
// any other call takes; both divide the same values. Compared by the differential test
// (compiler/tests/differential/) and the math fixtures.
Result<SassValue> math_div(ArgumentResult&& arguments, BuiltinContext& context) {
  if (const SassValue* values = shortcuts_on() ? arguments.exactly_positional(2) : nullptr) {
    return context.apply_operator(values[0], BinaryOp::Div, values[1], arguments.span);
  }
  TOVIN_TRY(arguments.max_args(2));
  SourceSpan span = arguments.span;
  SpannedValue dividend = TOVIN_TRY(arguments.get_err(0, "number1"));
  SpannedValue divisor = TOVIN_TRY(arguments.get_err(1, "number2"));
  return context.apply_operator(dividend.value, BinaryOp::Div, divisor.value, span);
}

}  // namespace tovin
