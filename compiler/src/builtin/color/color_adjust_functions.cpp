/*
 * Implements the colour-changing built-ins: take the arguments, check them, bring the amounts to
 * the scale of the colour arithmetic, then hand over to the update or shorthand helpers. The three
 * general functions share one routine and differ only in the mode they pass, which decides the
 * accepted ranges and units. Most shorthands go through a helper that yields a colour and a
 * fraction. Checks run in a fixed order, which decides the error a call with several mistakes
 * reports.
 */
#include "builtin/color/color_adjust_functions.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "builtin/argument_assert.h"
#include "builtin/color/color_adjust.h"
#include "builtin/color/color_arguments.h"
#include "builtin/color/color_space.h"
#include "builtin/color/color_update.h"
#include "error/sass_error.h"
#include "serializer/serialize_value.h"
#include "serializer/serializer.h"
#include "value/argument_result.h"

namespace tovin {
namespace {

// Takes the argument by position or name and requires a colour; a failure of either step returns
// to the caller through TOVIN_TRY.
Result<ColorPtr> color_adjust_color_arg(ArgumentResult& args, size_t position, std::string_view name) {
  SassValue value = TOVIN_TRY(args.get_err(position, name)).value;
  return assert_color_argument(value, name, args.span);
}

Result<SassNumber> color_adjust_number_arg(ArgumentResult& args, size_t position, std::string_view name) {
  SassValue value = TOVIN_TRY(args.get_err(position, name)).value;
  return assert_number_argument(value, name, args.span);
}

// One keyword channel, checked and on the scale the update works in (see ColorChannelUpdate).
Result<std::optional<double>> read_channel_argument(ArgumentResult& args, std::string_view name, double max,
                                                    ColorUpdateMode mode, bool percent_unit_required,
                                                    bool percent_label) {
  std::optional<SpannedValue> given = args.get_named(name);
  // An absent channel is an empty optional rather than 0, because 0 is a real value: change-color
  // with $red: 0 sets red, while leaving $red out does not.
  if (!given) return std::optional<double>();
  SourceSpan span = args.span;
  SassNumber number = TOVIN_TRY(assert_number_argument(given->value, name, span));
  double limit;
  if (mode == ColorUpdateMode::Scale || percent_unit_required) {
    // Scaling is always given in percent, so its limit is 100 even for red (max 255) or alpha (max
    // 1).
    limit = mode == ColorUpdateMode::Scale ? 100 : max;
    TOVIN_TRY(assert_percentage_unit(number, name, span));
    // Change sets an absolute value, so its range starts at 0; Adjust and Scale move the channel
    // either way and accept the negative half too.
    TOVIN_TRY(assert_in_own_range(number, name, mode == ColorUpdateMode::Change ? 0 : -limit, limit, span));
  } else {
    limit = max;
    // No unit is demanded on this path. The "%" is only text after the limits in the message, so
    // saturation 30 and 30% both pass.
    TOVIN_TRY(assert_in_range(number, name, percent_label ? "%" : "", mode == ColorUpdateMode::Change ? 0 : -limit,
                              limit, span));
  }
  double value = number.value();
  // A limit of 100 marks a percentage, which becomes a fraction: lightness 30% gives 0.3 and a
  // scaled red of 40% gives 0.4. Red 20 under Adjust (limit 255) and alpha 0.5 (limit 1) stay as
  // they are.
  return std::optional<double>(limit == 100 ? value / 100 : value);
}

// Shared body of the adjust, change and scale functions. It owns its arguments, since reading the
// keyword channels is meant to use them up.
Result<SassValue> update_color_components(ArgumentResult args, ColorUpdateMode mode) {
  SourceSpan span = args.span;
  ColorPtr color = TOVIN_TRY(color_adjust_color_arg(args, 0, "color"));
  if (args.positional.size() > 1) {
    return SassError::from_message(
        "Only one positional argument is allowed. All other arguments must be passed by name.", span);
  }
  ColorChannelUpdate update;
  update.red = TOVIN_TRY(read_channel_argument(args, "red", 255, mode, false, false));
  update.green = TOVIN_TRY(read_channel_argument(args, "green", 255, mode, false, false));
  update.blue = TOVIN_TRY(read_channel_argument(args, "blue", 255, mode, false, false));
  update.alpha = TOVIN_TRY(read_channel_argument(args, "alpha", 1, mode, false, false));
  // Hue can't be scaled. In Scale mode $hue is left in place, so the leftover check below reports
  // it as an unknown argument.
  if (mode != ColorUpdateMode::Scale) {
    if (std::optional<SpannedValue> hue = args.get_named("hue")) {
      // Hue has no range check, as any angle is accepted; 0.5turn is stored as 180.
      update.hue = TOVIN_TRY(angle_value_degrees(hue->value, "hue", span));
    }
  }
  update.saturation = TOVIN_TRY(read_channel_argument(args, "saturation", 100, mode, false, true));
  update.lightness = TOVIN_TRY(read_channel_argument(args, "lightness", 100, mode, false, true));
  // Whiteness and blackness need an explicit % in every mode, unlike saturation and lightness.
  update.whiteness = TOVIN_TRY(read_channel_argument(args, "whiteness", 100, mode, true, true));
  update.blackness = TOVIN_TRY(read_channel_argument(args, "blackness", 100, mode, true, true));
  // Whatever is still in args.named was not taken by a channel above. This has to come after the
  // last read, or valid channels would be reported as unknown.
  if (!args.named.empty()) {
    // "$a", "$a or $b", "$a, $b or $c".
    std::string message = args.named.size() == 1 ? "No argument named " : "No arguments named ";
    size_t written = 0;
    for (const auto& entry : args.named) {
      if (written > 0) message += written + 1 == args.named.size() ? " or $" : ", $";
      else message += '$';
      message += entry.first.as_str();
      ++written;
    }
    message += '.';
    return SassError::from_message(std::move(message), span);
  }
  // The text is empty when the given channels can be combined; otherwise it is the whole message.
  // The update below returns a colour with no error path, so conflicts have to be caught first.
  std::string_view conflict = color_model_conflict(update);
  if (!conflict.empty()) return SassError::from_message(std::string(conflict), span);
  return SassValue::color(update_color_channels(color, mode, update));
}

// The colour and the amount of a shorthand, in that order of taking.
struct ColorShorthandArguments {
  ColorPtr color;
  SassNumber amount;
};

// The colour is taken first, so a call with a bad colour and a bad amount reports the colour.
Result<ColorShorthandArguments> color_shorthand_arguments(ArgumentResult& args) {
  TOVIN_TRY(args.max_args(2));
  ColorPtr color = TOVIN_TRY(color_adjust_color_arg(args, 0, "color"));
  SassNumber amount = TOVIN_TRY(color_adjust_number_arg(args, 1, "amount"));
  return ColorShorthandArguments{std::move(color), std::move(amount)};
}

// A percentage amount (0 to 100 in its own unit) as a fraction.
Result<std::pair<ColorPtr, double>> color_percent_shorthand(ArgumentResult& args) {
  ColorShorthandArguments taken = TOVIN_TRY(color_shorthand_arguments(args));
  TOVIN_TRY(assert_in_own_range(taken.amount, "amount", 0, 100, args.span));
  // Lighten by 20% yields 0.2. Only the number is checked, so a bare 20 gives the same result.
  return std::pair<ColorPtr, double>(std::move(taken.color), taken.amount.value() / 100);
}

// An alpha amount, 0 to 1 with no unit shown.
Result<std::pair<ColorPtr, double>> color_alpha_shorthand(ArgumentResult& args) {
  ColorShorthandArguments taken = TOVIN_TRY(color_shorthand_arguments(args));
  TOVIN_TRY(assert_in_range(taken.amount, "amount", "", 0, 1, args.span));
  // Alpha is already a fraction, so 0.3 is passed on undivided.
  return std::pair<ColorPtr, double>(std::move(taken.color), taken.amount.value());
}

}  // namespace

Result<SassValue> color_adjust(ArgumentResult&& args, BuiltinContext&) {
  return update_color_components(std::move(args), ColorUpdateMode::Adjust);
}
// Change replaces a channel with the given value, where Adjust adds to it.
Result<SassValue> color_change(ArgumentResult&& args, BuiltinContext&) {
  return update_color_components(std::move(args), ColorUpdateMode::Change);
}
Result<SassValue> color_scale(ArgumentResult&& args, BuiltinContext&) {
  return update_color_components(std::move(args), ColorUpdateMode::Scale);
}

Result<SassValue> color_adjust_hue(ArgumentResult&& args, BuiltinContext&) {
  TOVIN_TRY(args.max_args(2));
  SourceSpan span = args.span;
  ColorPtr color = TOVIN_TRY(color_adjust_color_arg(args, 0, "color"));
  SpannedValue degrees_arg = TOVIN_TRY(args.get_err(1, "degrees"));
  // The angle is brought to degrees before it is added to the hue: 0.25turn turns the colour by
  // 90.
  double degrees = TOVIN_TRY(angle_value_degrees(degrees_arg.value, "degrees", span));
  return SassValue::color(adjust_hue_by(*color, degrees));
}

Result<SassValue> color_lighten(ArgumentResult&& args, BuiltinContext&) {
  auto [color, amount] = TOVIN_TRY(color_percent_shorthand(args));
  return SassValue::color(lighten_by(*color, amount));
}

Result<SassValue> color_darken(ArgumentResult&& args, BuiltinContext&) {
  auto [color, amount] = TOVIN_TRY(color_percent_shorthand(args));
  return SassValue::color(darken_by(*color, amount));
}

Result<SassValue> color_saturate(ArgumentResult&& args, BuiltinContext&) {
  TOVIN_TRY(args.max_args(2));
  SourceSpan span = args.span;
  // Positional and named arguments are counted together, so saturate($amount: 50%) takes this
  // branch as well.
  if (args.positional.size() + args.named.size() == 1) {
    // saturate(50%) is the CSS filter function.
    SassNumber amount = TOVIN_TRY(color_adjust_number_arg(args, 0, "amount"));
    // The writer is set to the expanded style, whatever style the stylesheet is compiled to.
    Serializer writer(default_compile_options(StyleMode::Expanded), nullptr, span);
    TOVIN_TRY(writer.write_number(amount));
    return SassValue::unquoted("saturate(" + writer.take_buffer() + ")");
  }
  // The amount is taken (and checked) before the colour.
  SassNumber amount = TOVIN_TRY(color_adjust_number_arg(args, 1, "amount"));
  TOVIN_TRY(assert_in_own_range(amount, "amount", 0, 100, span));
  ColorPtr color = TOVIN_TRY(color_adjust_color_arg(args, 0, "color"));
  // The amount was checked on the 0 to 100 scale; saturate_by works in fractions, so 30% is passed
  // as 0.3.
  return SassValue::color(saturate_by(*color, amount.value() / 100));
}

Result<SassValue> color_desaturate(ArgumentResult&& args, BuiltinContext&) {
  auto [color, amount] = TOVIN_TRY(color_percent_shorthand(args));
  // The fraction is subtracted from the saturation scale of 0 to 1, not taken as a share of the
  // present saturation.
  return SassValue::color(desaturate_by(*color, amount));
}

Result<SassValue> color_opacify(ArgumentResult&& args, BuiltinContext&) {
  auto [color, amount] = TOVIN_TRY(color_alpha_shorthand(args));
  return SassValue::color(opacify_by(*color, amount));
}

Result<SassValue> color_transparentize(ArgumentResult&& args, BuiltinContext&) {
  auto [color, amount] = TOVIN_TRY(color_alpha_shorthand(args));
  // The amount is positive here as for opacify; the helper does the subtraction.
  return SassValue::color(transparentize_by(*color, amount));
}

}  // namespace tovin
