// The unit tests of sass:math and percentage.
#include <utility>

#include "builtin/argument_assert.h"
#include "builtin/math/math_functions.h"
#include "unit/unit.h"
#include "value/argument_result.h"

namespace tovin {

namespace {

// Fetches one argument and checks that it is a number; the name goes into both calls so that
// errors can point to the parameter. Callers check the argument count first.
Result<SassNumber> math_units_take_number(ArgumentResult& arguments, size_t position, std::string_view name) {
  SpannedValue arg = TOVIN_TRY(arguments.get_err(position, name));
  return assert_number_argument(arg.value, name, arguments.span);
}

}  // namespace

Result<SassValue> math_compatible(ArgumentResult&& arguments, BuiltinContext&) {
  TOVIN_TRY(arguments.max_args(2));
  SassNumber first = TOVIN_TRY(math_units_take_number(arguments, 0, "number1"));
  SassNumber second = TOVIN_TRY(math_units_take_number(arguments, 1, "number2"));
  // Looks at the units only, never the values. It is the same test that math_hypot and math_atan2
  // make before they convert one unit to another.
  return SassValue::boolean(first.unit.comparable(second.unit));
}

Result<SassValue> math_is_unitless(ArgumentResult&& arguments, BuiltinContext&) {
  TOVIN_TRY(arguments.max_args(1));
  SassNumber number = TOVIN_TRY(math_units_take_number(arguments, 0, "number"));
  return SassValue::boolean(number.is_unitless());
}

Result<SassValue> math_unit(ArgumentResult&& arguments, BuiltinContext&) {
  TOVIN_TRY(arguments.max_args(1));
  SassNumber number = TOVIN_TRY(math_units_take_number(arguments, 0, "number"));
  // The unit's text is returned as a quoted string, not as a number or an identifier.
  return SassValue::quoted(number.unit.text());
}

Result<SassValue> math_percentage(ArgumentResult&& arguments, BuiltinContext&) {
  TOVIN_TRY(arguments.max_args(1));
  SassNumber number = TOVIN_TRY(math_units_take_number(arguments, 0, "number"));
  // A number that already has a unit, such as 50px, is an error and is not converted.
  TOVIN_TRY(assert_no_units(number, "number", arguments.span));
  // 0.25 becomes 25%.
  return SassValue::number(number.value() * 100, Unit(Unit::Tag::Percent));
}

}  // namespace tovin
