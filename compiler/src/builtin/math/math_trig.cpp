// Trigonometry: angles in, unitless out; inverse functions give deg.
#include <cmath>
#include <string>
#include <utility>

#include "builtin/argument_assert.h"
#include "builtin/math/math_functions.h"
#include "error/sass_error.h"
#include "serializer/serialize_value.h"
#include "unit/unit.h"
#include "value/argument_result.h"
#include "value/fuzzy_float.h"

namespace tovin {

namespace {

// 180 divided by pi.
constexpr double kMathTrigDegreesPerRadian = 57.29577951308232;

// Turns a result of the C++ library, which is in radians, into a number in deg: std::acos(0) is
// about 1.5708, which becomes 90deg.
SassValue math_trig_degrees(double radians) {
  return SassValue::number(radians * kMathTrigDegreesPerRadian, Unit(Unit::Tag::Deg));
}

// $number in radians: unitless counts as radians, else it must be an angle unit.
Result<double> math_trig_take_angle(ArgumentResult& arguments) {
  // Extra arguments are refused before $number is looked at, so that error comes first.
  TOVIN_TRY(arguments.max_args(1));
  SpannedValue arg = TOVIN_TRY(arguments.get_err(0, "number"));
  SassNumber number = TOVIN_TRY(assert_number_argument(arg.value, "number", arguments.span));
  // The tag alone decides. Any tag not listed leaves the switch and reaches the error below, so a
  // length such as 1px is refused.
  switch (number.unit.tag()) {
    case Unit::Tag::None:
    case Unit::Tag::Deg:
    case Unit::Tag::Grad:
    case Unit::Tag::Rad:
    case Unit::Tag::Turn:
      // 180deg comes back as about 3.14159.
      return angle_to_radians(number.unit, number.value());
    default:
      break;
  }
  std::string message = "$number: Expected ";
  // The message shows the whole value with its unit; if writing it out fails, that error is
  // returned instead.
  message += TOVIN_TRY(inspect_value(arg.value, arguments.span));
  message += " to have an angle unit (deg, grad, rad, turn).";
  return SassError::from_message(std::move(message), arguments.span);
}

// The counterpart of math_trig_take_angle for acos, asin and atan, whose input is a ratio: here
// even an angle unit is an error.
Result<double> math_trig_take_unitless(ArgumentResult& arguments) {
  TOVIN_TRY(arguments.max_args(1));
  SpannedValue arg = TOVIN_TRY(arguments.get_err(0, "number"));
  SassNumber number = TOVIN_TRY(assert_number_argument(arg.value, "number", arguments.span));
  TOVIN_TRY(assert_no_units(number, "number", arguments.span));
  return number.value();
}

}  // namespace

// cos(60deg) is taken as about 1.0472 radians and gives about 0.5, without a unit.
Result<SassValue> math_cos(ArgumentResult&& arguments, BuiltinContext&) {
  return SassValue::number(std::cos(TOVIN_TRY(math_trig_take_angle(arguments))));
}

Result<SassValue> math_sin(ArgumentResult&& arguments, BuiltinContext&) {
  return SassValue::number(std::sin(TOVIN_TRY(math_trig_take_angle(arguments))));
}

// No double equals pi/2 exactly, so tan(90deg) comes out as a huge finite number, not as infinity.
Result<SassValue> math_tan(ArgumentResult&& arguments, BuiltinContext&) {
  return SassValue::number(std::tan(TOVIN_TRY(math_trig_take_angle(arguments))));
}

// The range test is exact and comes before the fuzzy one: 1.00000000000001 is out of range.
Result<SassValue> math_acos(ArgumentResult&& arguments, BuiltinContext&) {
  double x = TOVIN_TRY(math_trig_take_unitless(arguments));
  // Out of range is not an error: the result is NaN, still carrying deg.
  if (x > 1 || x < -1) return SassValue::number(NAN, Unit(Unit::Tag::Deg));
  // Values a hair below 1 give exactly 0deg, where std::acos would give a small angle.
  if (fuzzy_equals_one(x)) return SassValue::number(0, Unit(Unit::Tag::Deg));
  return math_trig_degrees(std::acos(x));
}

Result<SassValue> math_asin(ArgumentResult&& arguments, BuiltinContext&) {
  double x = TOVIN_TRY(math_trig_take_unitless(arguments));
  // The same exact limits as in math_acos, with the same NaN in deg.
  if (x > 1 || x < -1) return SassValue::number(NAN, Unit(Unit::Tag::Deg));
  // A fuzzy zero gives a plain 0deg, dropping any tiny remainder.
  if (fuzzy_is_zero(x)) return SassValue::number(0, Unit(Unit::Tag::Deg));
  return math_trig_degrees(std::asin(x));
}

// Needs no range test, as the arctangent is defined for every number: infinity gives 90deg.
Result<SassValue> math_atan(ArgumentResult&& arguments, BuiltinContext&) {
  double x = TOVIN_TRY(math_trig_take_unitless(arguments));
  if (fuzzy_is_zero(x)) return SassValue::number(0, Unit(Unit::Tag::Deg));
  return math_trig_degrees(std::atan(x));
}

// Takes y before x, so when both are bad the error names $y. The three failing unit cases each
// fill message and share the return at the end.
Result<SassValue> math_atan2(ArgumentResult&& arguments, BuiltinContext&) {
  TOVIN_TRY(arguments.max_args(2));
  SourceSpan span = arguments.span;
  SpannedValue y_arg = TOVIN_TRY(arguments.get_err(0, "y"));
  SassNumber y = TOVIN_TRY(assert_number_argument(y_arg.value, "y", span));
  SpannedValue x_arg = TOVIN_TRY(arguments.get_err(1, "x"));
  SassNumber x = TOVIN_TRY(assert_number_argument(x_arg.value, "x", span));
  // The signs of both values choose the quadrant: y = 1 and x = -1 give 135deg, which a plain
  // arctangent of y / x could not tell from -45deg.
  if (y.is_unitless() && x.is_unitless()) return math_trig_degrees(std::atan2(y.value(), x.value()));
  std::string message;
  if (y.is_unitless()) {
    message = "$y is unitless but $x has unit ";
    x.unit.write_text(message);
    message += ". Arguments must all have units or all be unitless.";
  } else if (x.is_unitless()) {
    message = "$y has unit ";
    y.unit.write_text(message);
    message += " but $x is unitless. Arguments must all have units or all be unitless.";
  } else if (y.unit.comparable(x.unit)) {
    // Only the ratio matters, so y is brought to the unit of x first: y = 1in and x = 96px become
    // 96 and 96, giving 45deg. Without the conversion the angle would come from 1 and 96.
    return math_trig_degrees(std::atan2(convert_unit_value(y.unit, x.unit, y.value()), x.value()));
  } else {
    message = "Incompatible units ";
    y.unit.write_text(message);
    message += " and ";
    x.unit.write_text(message);
    message += '.';
  }
  return SassError::from_message(std::move(message), span);
}

}  // namespace tovin
