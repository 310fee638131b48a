/*
 * Holds the checks that the colour built-ins run on their arguments. One group recognises values
 * that only CSS can resolve and writes the whole call back as text; the other normalises angles
 * and percentages or reports a number with the wrong unit or range. Callers test for CSS values
 * first, because the number checks refuse the strings that carry them.
 */
#include "builtin/color/color_arguments.h"

#include "builtin/argument_assert.h"
#include "error/sass_error.h"
#include "options/compile_options.h"
#include "serializer/number_text.h"
#include "serializer/serialize_value.h"
#include "unit/conversion.h"
#include "unit/unit.h"
#include "value/fuzzy_float.h"
#include "value/sass_value.h"

namespace tovin {
namespace {

Result<std::string> color_arguments_number_text(const SassNumber& number, SourceSpan span) {
  // The expanded style is fixed so that error text doesn't change with the output style.
  return inspect_number(number, default_compile_options(StyleMode::Expanded), span);
}

bool color_arguments_is_unquoted(const SassValue& value) {
  return value.is_string() && value.string_quote() == QuoteKind::None;
}

}  // namespace

bool is_var_function(const SassValue& value) {
  if (value.kind() == SassValue::Kind::Calculation) return true;
  if (!color_arguments_is_unquoted(value)) return false;
  const std::string& text = value.string_text();
  // Eight bytes is the length of the shortest useful call, "var(--a)". The match is
  // case-sensitive.
  return text.size() >= 8 && text.starts_with("var(");
}

bool is_special_function(const SassValue& value) {
  if (value.kind() == SassValue::Kind::Calculation) return true;
  if (!color_arguments_is_unquoted(value)) return false;
  std::string_view text = value.string_text();
  // Only the start of the text is compared, without the length condition of is_var_function.
  for (std::string_view prefix : {"calc(", "var(", "env(", "min(", "max(", "clamp("}) {
    if (text.starts_with(prefix)) return true;
  }
  return false;
}

Result<SassValue> plain_css_function(std::string_view name, const std::vector<SassValue>& values, SourceSpan span,
                                     StyleMode style) {
  std::string out(name);
  out += '(';
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out += ", ";
    // Unlike the error texts, this goes to the output and so follows the caller's style.
    out += TOVIN_TRY(serialize_value(values[i], span, style));
  }
  out += ')';
  return SassValue::unquoted(std::move(out));
}

Result<double> angle_value_degrees(const SassValue& value, std::string_view name, SourceSpan span) {
  SassNumber number = TOVIN_TRY(assert_number_argument(value, name, span));
  Unit deg(Unit::Tag::Deg);
  // 0.5turn becomes 180. A number that can't be compared with deg falls through unchanged, so both
  // 30 and 30px give 30.
  if (number.unit.strictly_comparable(deg)) {
    return number.value() * unit_conversion_factor(number.unit, deg).value_or(1);
  }
  return number.value();
}

Status assert_percentage_unit(const SassNumber& number, std::string_view name, SourceSpan span) {
  if (number.unit.tag() == Unit::Tag::Percent) return {};
  std::string message = "$";
  message += name;
  message += ": Expected ";
  message += TOVIN_TRY(color_arguments_number_text(number, span));
  message += " to have unit \"%\".";
  return SassError::from_message(std::move(message), span);
}

Result<double> percentage_or_unitless(const SassNumber& number, std::string_view name, double max, SourceSpan span) {
  double value;
  if (number.is_unitless()) {
    value = number.value();
  } else if (number.unit.tag() == Unit::Tag::Percent) {
    // 50% of a max of 255 is 127.5; rounding is left to the caller.
    value = number.value() * max / 100;
  } else {
    std::string message = "$";
    message += name;
    message += ": Expected ";
    message += TOVIN_TRY(color_arguments_number_text(number, span));
    message += " to have no units or \"%\".";
    return SassError::from_message(std::move(message), span);
  }
  // Out-of-range input is clamped, not refused: 300 with a max of 255 gives 255 and -5 gives 0.
  // The form of the first test also sends NaN to max.
  value = value < max ? value : max;
  return value > 0 ? value : 0;
}

Status assert_in_range(const SassNumber& number, std::string_view name, std::string_view unit_text, double min,
                       double max, SourceSpan span) {
  double value = number.value();
  // Both limits are included, and NaN fails the test, so it is reported.
  if (min <= value && value <= max) return {};
  std::string message = "$";
  message += name;
  message += ": Expected ";
  message += TOVIN_TRY(color_arguments_number_text(number, span));
  message += " to be within ";
  message += FuzzyFloat::to_expanded_text(min);
  message += unit_text;
  message += " and ";
  message += FuzzyFloat::to_expanded_text(max);
  message += unit_text;
  message += '.';
  return SassError::from_message(std::move(message), span);
}

Status assert_in_own_range(const SassNumber& number, std::string_view name, double min, double max, SourceSpan span) {
  // The unit's text is for the message only.
  if (min <= number.value() && number.value() <= max) return {};
  // The unit is written out only once the check has failed. The call below repeats the same test
  // on the same number and so ends in the error.
  std::string unit_text;
  number.unit.write_text(unit_text);
  return assert_in_range(number, name, unit_text, min, max, span);
}

}  // namespace tovin
