/*
 * Derives new colours from the colours in a call, or CSS text when invert() or grayscale() gets a
 * number. Each function checks the argument count first, turns its values into checked colours and
 * numbers, and leaves the arithmetic to the mixing and adjusting helpers. Percent weights are
 * range-checked here and divided by 100, because the helpers take fractions. A failed check
 * returns its error at once through TOVIN_TRY.
 */
#include "builtin/color/color_derive_functions.h"

#include <string>
#include <utility>

#include "builtin/argument_assert.h"
#include "builtin/color/color_adjust.h"
#include "builtin/color/color_arguments.h"
#include "builtin/color/color_css_text.h"
#include "builtin/color/color_mix.h"
#include "error/sass_error.h"
#include "options/compile_options.h"
#include "serializer/serialize_value.h"
#include "utils/shortcuts.h"
#include "value/argument_result.h"
#include "value/builtin_context.h"
#include "value/fuzzy_float.h"

namespace tovin {
namespace {

Result<ColorPtr> color_derive_color_arg(ArgumentResult& args, size_t position, std::string_view name) {
  SassValue value = TOVIN_TRY(args.get_err(position, name)).value;
  return assert_color_argument(value, name, args.span);
}


// For functions whose sole argument is a colour; the count is checked before the value is read, so
// a surplus argument is reported ahead of a wrong type.
Result<ColorPtr> color_derive_single_color(ArgumentResult& args) {
  TOVIN_TRY(args.max_args(1));
  SassValue value = TOVIN_TRY(args.get_err(0, "color")).value;
  return assert_color_argument(value, "color", args.span);
}

}  // namespace

// Shortcut: the usual call, two colours and a weight in range by position, read in their slots
// (`exactly_positional`) beside the general reading below (`max_args`, the colour arguments,
// `default_arg` for the weight and its range check), which the switch off or any other call
// takes; both mix the same colours by the same weight. Compared by the differential test
// (compiler/tests/differential/) and the color_functions and color_module fixtures.
Result<SassValue> color_mix(ArgumentResult&& args, BuiltinContext& context) {
  if (const SassValue* values = shortcuts_on() ? args.exactly_positional(3) : nullptr; values && values[0].kind() == SassValue::Kind::Color &&
                                                            values[1].kind() == SassValue::Kind::Color &&
                                                            values[2].is_number()) {
    const double weight = values[2].as_number().value();
    // A weight outside the range, or NaN, fails this test and falls through to the general
    // reading, where the range check decides the outcome.
    if (0 <= weight && weight <= 100) {
      return SassValue::color(mix_colors(values[0].as_color(), values[1].as_color(), weight / 100));
    }
  }
  TOVIN_TRY(args.max_args(3));
  SourceSpan span = args.span;
  ColorPtr color1 = TOVIN_TRY(color_derive_color_arg(args, 0, "color1"));
  ColorPtr color2 = TOVIN_TRY(color_derive_color_arg(args, 1, "color2"));
  // An omitted weight becomes 50, an even mix once divided by 100.
  SassValue weight = args.default_arg(2, "weight", SassValue::number(50));
  if (!weight.is_number()) {
    std::string message = "$weight: ";
    // Serializing can itself fail, in which case that error is returned instead of this message.
    message += TOVIN_TRY(serialize_value(weight, span, context.options().output_style));
    message += " is not a number.";
    return SassError::from_message(std::move(message), span);
  }
  TOVIN_TRY(assert_in_own_range(weight.as_number(), "weight", 0, 100, span));
  return SassValue::color(mix_colors(*color1, *color2, weight.as_number().value() / 100));
}

Result<SassValue> color_invert(ArgumentResult&& args, BuiltinContext&) {
  TOVIN_TRY(args.max_args(2));
  SourceSpan span = args.span;
  // Kept as an optional, not replaced by a default, because the number form below must tell an
  // omitted weight from one that was written out.
  std::optional<SpannedValue> weight_arg = args.get(1, "weight");
  // A fraction, so 1 means full inversion when no weight is given.
  double weight = 1;
  if (weight_arg) {
    SassNumber number = TOVIN_TRY(assert_number_argument(weight_arg->value, "weight", span));
    TOVIN_TRY(assert_in_own_range(number, "weight", 0, 100, span));
    weight = number.value() / 100;
  }
  // Read after the weight, so a bad weight is reported first even when the colour is wrong too.
  SassValue value = TOVIN_TRY(args.get_err(0, "color")).value;
  if (value.is_number()) {
    // invert(50%) comes back as text, but invert(50%, 100%) is an error, even though 100% equals
    // the default weight.
    if (weight_arg) {
      return SassError::from_message("Only one argument may be passed to the plain-CSS invert() function.", span);
    }
    return SassValue::unquoted(css_filter_call_text("invert", value.as_number()));
  }
  ColorPtr color = TOVIN_TRY(assert_color_argument(value, "color", span));
  return SassValue::color(invert_color(color, weight));
}

Result<SassValue> color_grayscale(ArgumentResult&& args, BuiltinContext&) {
  TOVIN_TRY(args.max_args(1));
  SassValue value = TOVIN_TRY(args.get_err(0, "color")).value;
  // The number test must precede the colour assertion, since a number is a valid argument here but
  // not a colour.
  if (value.is_number()) return SassValue::unquoted(css_filter_call_text("grayscale", value.as_number()));
  ColorPtr color = TOVIN_TRY(assert_color_argument(value, "color", args.span));
  return SassValue::color(grayscale_of(*color));
}

Result<SassValue> color_complement(ArgumentResult&& args, BuiltinContext&) {
  ColorPtr color = TOVIN_TRY(color_derive_single_color(args));
  return SassValue::color(complement_of(*color));
}

Result<SassValue> color_ie_hex_str(ArgumentResult&& args, BuiltinContext&) {
  ColorPtr color = TOVIN_TRY(color_derive_single_color(args));
  return SassValue::unquoted(ie_hex_text(*color));
}

}  // namespace tovin
