/*
 * Turns built-in function arguments into the types the functions work on, or into an error whose
 * text names the parameter and shows the value. Kind checks share one message builder, while the
 * unit and integer checks build their own text from an inspected number. An angle helper converts
 * to radians after such checks.
 */
#include "builtin/argument_assert.h"

#include <cmath>
#include <utility>

#include "error/sass_error.h"
#include "options/compile_options.h"
#include "serializer/number_text.h"
#include "serializer/serialize_value.h"
#include "unit/conversion.h"
#include "unit/unit.h"
#include "value/fuzzy_float.h"

namespace tovin {

namespace {

// "$<name>: <inspected><tail>", or the writer's error.
ErrorPtr argument_assert_type_error(const SassValue& value, std::string_view name, std::string_view tail,
                                    SourceSpan span) {
  // The value is written in its inspect form, which can itself fail; that error then replaces the
  // type error.
  Result<std::string> inspected = inspect_value(value, span);
  if (!inspected.ok()) return std::move(inspected).take_error();
  std::string message;
  // assert_number_value passes an empty name, so its message starts with the value itself.
  if (!name.empty()) {
    message += '$';
    message += name;
    message += ": ";
  }
  message += inspected.value();
  message += tail;
  return SassError::from_message(std::move(message), span);
}

Result<std::string> argument_assert_number_text(const SassNumber& number, SourceSpan span) {
  // Fixed default options keep the message text independent of the options of the running
  // compilation; they are built once, on first use.
  static const CompileOptions defaults = CompileOptions::defaults();
  return inspect_number(number, defaults, span);
}

}  // namespace

Result<StringArgument> assert_string_argument(const SassValue& value, std::string_view name, SourceSpan span) {
  if (!value.is_string()) return argument_assert_type_error(value, name, " is not a string.", span);
  // The result holds its own copy of the text, together with the quote kind.
  return StringArgument{value.string_text(), value.string_quote()};
}

Result<SassNumber> assert_number_argument(const SassValue& value, std::string_view name, SourceSpan span) {
  if (!value.is_number()) return argument_assert_type_error(value, name, " is not a number.", span);
  return value.as_number();
}

Result<ColorPtr> assert_color_argument(const SassValue& value, std::string_view name, SourceSpan span) {
  if (value.kind() != SassValue::Kind::Color) return argument_assert_type_error(value, name, " is not a color.", span);
  return value.color_ptr();
}

Result<SassNumber> assert_number_value(const SassValue& value, SourceSpan span) {
  if (!value.is_number()) return argument_assert_type_error(value, "", " is not a number.", span);
  return value.as_number();
}

Status assert_no_units(const SassNumber& number, std::string_view name, SourceSpan span) {
  if (number.is_unitless()) return ok_status();
  std::string message = "$";
  message += name;
  message += ": Expected ";
  // If the number can't be written, TOVIN_TRY returns that error and the message begun here is
  // dropped.
  message += TOVIN_TRY(argument_assert_number_text(number, span));
  message += " to have no units.";
  return SassError::from_message(std::move(message), span);
}

Result<int64_t> assert_int_argument(const SassNumber& number, std::string_view name, SourceSpan span) {
  // Callers get the integer that the fuzzy match found, not the raw double. The unit is not looked
  // at, so 3px passes as 3; a caller that wants a bare number also needs assert_no_units.
  if (std::optional<int64_t> n = fuzzy_as_int(number.value())) return *n;
  std::string message = "$";
  message += name;
  message += ": ";
  message += TOVIN_TRY(argument_assert_number_text(number, span));
  message += " is not an int.";
  return SassError::from_message(std::move(message), span);
}

double angle_to_radians(const Unit& unit, double x) {
  if (unit.is_none()) return x;
  // 180deg comes out as pi. The factor falls back to 1 when the unit has none to rad, a case the
  // caller has to rule out.
  return x * unit_conversion_factor(unit, Unit(Unit::Tag::Rad)).value_or(1);
}

}  // namespace tovin
