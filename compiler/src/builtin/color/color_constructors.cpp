/*
 * Builds colours for rgb(), hsl() and hwb() from separate arguments or from a single $channels
 * list. A list is first split into three channels and an optional alpha, then goes through the
 * same builder as separate arguments. For rgb() and hsl(), a value that only CSS can resolve turns
 * the whole call into an unquoted string under the name it was called by; hwb() refuses such a
 * value. The number of arguments picks the form, so it is read before any are taken.
 */
#include "builtin/color/color_constructors.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "builtin/argument_assert.h"
#include "builtin/color/color_arguments.h"
#include "builtin/color/color_space.h"
#include "error/sass_error.h"
#include "evaluate/argument_result.h"
#include "evaluate/visitor.h"
#include "serializer/serialize_value.h"
#include "value/fuzzy_float.h"

namespace tovin {
namespace {

using ColorChannelNames = std::array<std::string_view, 3>;
// The order matters: names are picked by a channel's position, both to take arguments and to name
// a missing list element.
constexpr ColorChannelNames kRgbChannelNames = {"red", "green", "blue"};
constexpr ColorChannelNames kHslChannelNames = {"hue", "saturation", "lightness"};
constexpr ColorChannelNames kHwbChannelNames = {"hue", "whiteness", "blackness"};

// A channel list read from a single $channels argument: CSS text to return, or the channels
// (with the alpha as a fourth value when one was given).
struct ColorChannelList {
  // When this is set, the channels are left empty and must not be used.
  std::optional<SassValue> css;
  std::vector<SassValue> channels;
};

// Named arguments count too, so rgb($color: red, $alpha: 0.5) is seen as the two-argument form.
size_t color_constructor_arg_count(const ArgumentResult& args) { return args.positional.size() + args.named.size(); }

StyleMode color_constructor_style(const Visitor& visitor) { return visitor.options().output_style; }

// Wraps the call written back as CSS text in the result type of the list parser.
Result<ColorChannelList> color_css_channel_list(std::string_view name, std::vector<SassValue> values,
                                                SourceSpan span, StyleMode style) {
  ColorChannelList out;
  out.css = TOVIN_TRY(plain_css_function(name, values, span, style));
  return out;
}

// Splits a $channels value into three channels plus an optional alpha. The alpha can come from a
// slash-separated list or from a slash inside the third element. The result is CSS text, the
// channels, or an error about the shape of the list.
Result<ColorChannelList> parse_channel_list(std::string_view name, const ColorChannelNames& names,
                                            const SassValue& passed, SourceSpan span, StyleMode style) {
  // A lone var() may stand for several channels, so nothing can be counted and the call is passed
  // through.
  if (is_var_function(passed)) return color_css_channel_list(name, {passed}, span, style);
  SassValue channels = passed;
  std::optional<SassValue> alpha;
  if (passed.separator() == ListSeparator::Slash) {
    std::vector<SassValue> parts = passed.as_list();
    // The slash may only part the channels from the alpha, so "1 2 3 / 0.5" gives two parts: the
    // inner list and 0.5.
    if (parts.size() != 2) {
      std::string message = "Only 2 slash-separated elements allowed, but ";
      message += std::to_string(parts.size());
      message += parts.size() == 1 ? " was passed." : " were passed.";
      return SassError::from_message(std::move(message), span);
    }
    channels = parts[0];
    alpha = parts[1];
    // The alpha is checked before the channels, so its error is reported first. A special function
    // is let through for the builder to deal with.
    if (!is_special_function(*alpha)) TOVIN_TRY(assert_number_argument(*alpha, "alpha", span));
    // The whole passed value is written, not just the channels, so the alpha after the slash is
    // kept.
    if (is_var_function(channels)) return color_css_channel_list(name, {passed}, span, style);
  }
  // With a slash list this looks at the part before the slash, which has to be a plain
  // space-separated list itself.
  bool bracketed = channels.is_list() && channels.list_brackets() == Brackets::Bracketed;
  bool comma = channels.separator() == ListSeparator::Comma;
  if (bracketed || comma) {
    std::string message = "$channels must be";
    // The pieces give "an unbracketed list", "a space-separated list" or, when both faults are
    // present, "an unbracketed, space-separated list".
    if (bracketed) {
      message += " an unbracketed";
      if (comma) message += ',';
    } else {
      message += " a";
    }
    if (comma) message += " space-separated";
    message += " list.";
    return SassError::from_message(std::move(message), span);
  }
  std::vector<SassValue> list = channels.as_list();
  if (list.size() > 3) {
    return SassError::from_message("Only 3 elements allowed, but " + std::to_string(list.size()) + " were passed.",
                                   span);
  }
  if (list.size() < 3) {
    // Too few elements is no error when one of them is a var(), since it may expand to more than
    // one channel.
    bool has_var = false;
    for (const SassValue& element : list) has_var = has_var || is_var_function(element);
    if (!list.empty() && list.back().is_string() && list.back().string_quote() == QuoteKind::Quoted) {
      const std::string& text = list.back().string_text();
      bool starts_var = text.size() >= 4 && (text[0] == 'v' || text[0] == 'V') && (text[1] == 'a' || text[1] == 'A') &&
                        (text[2] == 'r' || text[2] == 'R') && text[3] == '(';
      has_var = has_var || (starts_var && text.find('/') != std::string::npos);
    }
    if (has_var) return color_css_channel_list(name, {passed}, span, style);
    std::string message = "Missing element $";
    // The list size is the index of the first missing name: two elements for rgb() report $blue.
    // It is below 3 here, so the index stays in range.
    message += names[list.size()];
    message += '.';
    return SassError::from_message(std::move(message), span);
  }
  ColorChannelList out;
  if (alpha) {
    // The alpha becomes the fourth element, the place where the builders look for it.
    list.push_back(std::move(*alpha));
  } else if (list[2].is_number() && list[2].as_number().as_slash) {
    const SlashPair& pair = *list[2].as_number().as_slash;
    // In "1 2 3/0.5" the third element is a number that remembers its slash: 3 becomes the channel
    // and 0.5 the alpha. Both halves are copied before list[2] is overwritten, because the pair is
    // reached through that element.
    SassNumber numer = pair.numer;
    SassNumber denom = pair.denom;
    list[2] = SassValue::number(std::move(numer));
    list.push_back(SassValue::number(std::move(denom)));
  } else if (list[2].is_string() && list[2].string_quote() == QuoteKind::None &&
             list[2].string_text().find('/') != std::string::npos) {
    // Unquoted text with a slash, such as a channel joined to a var() alpha, can't be split into
    // numbers. No alpha was split off on this path, so channels is still the whole passed value.
    return color_css_channel_list(name, {channels}, span, style);
  }
  out.channels = std::move(list);
  return out;
}

// The channel list as the arguments of a call with separate channels.
ArgumentResult color_channel_arguments(std::vector<SassValue> channels, SourceSpan span) {
  // The values are purely positional, so the argument count equals the list length: 3 without an
  // alpha, 4 with one.
  ArgumentResult args;
  args.positional = std::move(channels);
  args.span = span;
  return args;
}

// Builds the colour from three channels and an optional alpha, whether they were written
// separately or came from a list.
Result<SassValue> rgb_from_channels(std::string_view name, ArgumentResult args, Visitor& visitor) {
  SourceSpan span = args.span;
  StyleMode style = color_constructor_style(visitor);
  std::optional<SassValue> alpha;
  // With fewer than four arguments there is no alpha to take, and it stays empty so that CSS text
  // doesn't gain one.
  if (color_constructor_arg_count(args) >= 4) {
    if (auto taken = args.get(3, "alpha")) alpha = std::move(taken->value);
  }
  std::array<SassValue, 3> channels;
  // All three are taken before any is checked for its type, since a special function in a later
  // place makes the whole call CSS.
  for (size_t i = 0; i < 3; ++i) channels[i] = TOVIN_TRY(args.get_err(i, kRgbChannelNames[i])).value;
  bool special_channel = false;
  for (const SassValue& channel : channels) special_channel = special_channel || is_special_function(channel);
  // One special value is enough: rgb(1, 2, calc(...)) can't be worked out in part, so every
  // argument is written back.
  if (special_channel || (alpha && is_special_function(*alpha))) {
    std::vector<SassValue> values(channels.begin(), channels.end());
    if (alpha) values.push_back(*alpha);
    return plain_css_function(name, values, span, style);
  }
  std::array<SassNumber, 3> numbers;
  for (size_t i = 0; i < 3; ++i) numbers[i] = TOVIN_TRY(assert_number_argument(channels[i], kRgbChannelNames[i], span));
  std::array<double, 3> rgb;
  for (size_t i = 0; i < 3; ++i) {
    // 20% of 255 gives 51. The value is already held within 0 to 255 when it is rounded.
    rgb[i] = fuzzy_round(TOVIN_TRY(percentage_or_unitless(numbers[i], kRgbChannelNames[i], 255, span)));
  }
  double a = 1;
  if (alpha) {
    SassNumber number = TOVIN_TRY(assert_number_argument(*alpha, "alpha", span));
    // An alpha of 50% becomes 0.5 and a unitless one is kept, both held within 0 to 1.
    a = TOVIN_TRY(percentage_or_unitless(number, "alpha", 1, span));
  }
  Rgb clamped{clamp_color_value(rgb[0], 0, 255), clamp_color_value(rgb[1], 0, 255), clamp_color_value(rgb[2], 0, 255)};
  return SassValue::color(ColorPtr::make(clamped, clamp_color_value(a, 0, 1), ColorFormat::rgb()));
}

// name(r, g, b, alpha) with the colour's channels rounded, for an alpha only CSS can read.
Result<SassValue> rgb_with_css_alpha(std::string_view name, const Color& color, const SassValue& alpha,
                                     SourceSpan span, StyleMode style) {
  // The channels are bare numbers, so the compressed form is passed to their writer directly,
  // while the alpha gets the style itself. rgb(blue, var(--a)) becomes "rgb(0, 0, 255, var(--a))"
  // in expanded style.
  bool compressed = style == StyleMode::Compressed;
  std::string out(name);
  out += '(';
  for (double channel : {color.red(), color.green(), color.blue()}) {
    FuzzyFloat::write_text(out, round_channel(channel), compressed);
    out += ", ";
  }
  out += TOVIN_TRY(serialize_value(alpha, span, style));
  out += ')';
  return SassValue::unquoted(std::move(out));
}

// The one-argument form of rgb() and hsl(): a `$channels` list, passed through as plain CSS
// when it holds special values, else built by `build` from its three channels.
Result<SassValue> color_from_channel_list(std::string_view name, const ColorChannelNames& names,
                                          ArgumentResult& args, Visitor& visitor,
                                          Result<SassValue> (*build)(std::string_view, ArgumentResult, Visitor&)) {
  SassValue channels = TOVIN_TRY(args.get_err(0, "channels")).value;
  ColorChannelList list =
      TOVIN_TRY(parse_channel_list(name, names, channels, args.span, color_constructor_style(visitor)));
  if (list.css) return std::move(*list.css);
  // The builder is called directly, past the counting in rgb_inner or hsl_inner, because the list
  // is known to hold three or four values.
  return build(name, color_channel_arguments(std::move(list.channels), args.span), visitor);
}

// Chooses the form by argument count: up to one is a $channels list, two are a colour and an
// alpha, three or four are separate channels.
Result<SassValue> rgb_inner(std::string_view name, ArgumentResult args, Visitor& visitor) {
  TOVIN_TRY(args.max_args(4));
  SourceSpan span = args.span;
  StyleMode style = color_constructor_style(visitor);
  size_t count = color_constructor_arg_count(args);
  if (count <= 1) return color_from_channel_list(name, kRgbChannelNames, args, visitor, rgb_from_channels);
  if (count == 2) {
    SassValue color = TOVIN_TRY(args.get_err(0, "color")).value;
    SassValue alpha = TOVIN_TRY(args.get_err(1, "alpha")).value;
    // A var() in place of the colour leaves no channels to write out, so both arguments are passed
    // through as they are.
    if (is_var_function(color)) return plain_css_function(name, {color, alpha}, span, style);
    if (is_var_function(alpha)) {
      // A known colour is expanded to its channels, because rgb() in CSS takes numbers there and
      // not a colour name.
      if (color.kind() == SassValue::Kind::Color) return rgb_with_css_alpha(name, color.as_color(), alpha, span, style);
      return plain_css_function(name, {color, alpha}, span, style);
    }
    ColorPtr base = TOVIN_TRY(assert_color_argument(color, "color", span));
    // This comes after the colour check, so calc() text or env() as alpha is accepted only beside
    // a real colour.
    if (is_special_function(alpha)) return rgb_with_css_alpha(name, *base, alpha, span, style);
    SassNumber number = TOVIN_TRY(assert_number_argument(alpha, "alpha", span));
    double a = TOVIN_TRY(percentage_or_unitless(number, "alpha", 1, span));
    // The alpha replaces the colour's own one instead of being multiplied with it.
    return SassValue::color(new_rgba_rounded(*base, a));
  }
  return rgb_from_channels(name, std::move(args), visitor);
}

// Builds an HSL colour from three channels and an optional alpha, in the same order of steps as
// rgb_from_channels: take all, pass special values through, then check the numbers.
Result<SassValue> hsl_from_channels(std::string_view name, ArgumentResult args, Visitor& visitor) {
  SourceSpan span = args.span;
  size_t count = color_constructor_arg_count(args);
  SassValue hue = TOVIN_TRY(args.get_err(0, "hue")).value;
  SassValue saturation = TOVIN_TRY(args.get_err(1, "saturation")).value;
  SassValue lightness = TOVIN_TRY(args.get_err(2, "lightness")).value;
  // A missing alpha is opaque. The default is a plain number, so it doesn't trigger the CSS
  // branch.
  SassValue alpha = args.default_arg(3, "alpha", SassValue::number(1));
  if (is_special_function(hue) || is_special_function(saturation) || is_special_function(lightness) ||
      is_special_function(alpha)) {
    std::vector<SassValue> values{hue, saturation, lightness};
    // The defaulted alpha is left out of the text; otherwise hsl(var(--h), 50%, 50%) would gain a
    // fourth argument.
    if (count == 4) values.push_back(alpha);
    return plain_css_function(name, values, span, color_constructor_style(visitor));
  }
  double degrees = TOVIN_TRY(angle_value_degrees(hue, "hue", span));
  SassNumber s = TOVIN_TRY(assert_number_argument(saturation, "saturation", span));
  SassNumber l = TOVIN_TRY(assert_number_argument(lightness, "lightness", span));
  SassNumber alpha_number = TOVIN_TRY(assert_number_argument(alpha, "alpha", span));
  double a = TOVIN_TRY(percentage_or_unitless(alpha_number, "alpha", 1, span));
  // fmod keeps the sign of its input, so -30 stays -30 and needs the added 360 to become 330; 750
  // becomes 30.
  double h = std::fmod(degrees, 360);
  if (h < 0) h += 360;
  // Saturation and lightness go in as fractions, 50% as 0.5. Their units are not checked.
  ColorPtr made = hsl_to_rgb(h, s.value() / 100, l.value() / 100, a);
  // The colour is made again from the same channels so that it carries the HSL format.
  return SassValue::color(ColorPtr::make(made->rgba, *made->hsla, made->stored_alpha, ColorFormat::hsl()));
}

// Chooses the form by argument count, like rgb_inner, except that two arguments are valid only as
// CSS text.
Result<SassValue> hsl_inner(std::string_view name, ArgumentResult args, Visitor& visitor) {
  TOVIN_TRY(args.max_args(4));
  SourceSpan span = args.span;
  StyleMode style = color_constructor_style(visitor);
  size_t count = color_constructor_arg_count(args);
  if (count <= 1) return color_from_channel_list(name, kHslChannelNames, args, visitor, hsl_from_channels);
  if (count == 2) {
    SassValue hue = TOVIN_TRY(args.get_err(0, "hue")).value;
    SassValue saturation = TOVIN_TRY(args.get_err(1, "saturation")).value;
    // One var() may hold two channels, as in hsl(var(--hs), 50%), so two arguments can still be
    // complete in CSS.
    if (is_var_function(hue) || is_var_function(saturation)) {
      return plain_css_function(name, {hue, saturation}, span, style);
    }
    return SassError::from_message("Missing argument $lightness.", span);
  }
  return hsl_from_channels(name, std::move(args), visitor);
}

// A whiteness or blackness: a percentage from 0% to 100%.
Result<double> hwb_percent_channel(ArgumentResult& args, size_t position, std::string_view name) {
  SassValue value = TOVIN_TRY(args.get_err(position, name)).value;
  SassNumber number = TOVIN_TRY(assert_number_argument(value, name, args.span));
  TOVIN_TRY(assert_percentage_unit(number, name, args.span));
  TOVIN_TRY(assert_in_own_range(number, name, 0, 100, args.span));
  // The result stays on the 0 to 100 scale; it is not made a fraction as for hsl().
  return number.value();
}

// Takes and checks one argument at a time, so the first bad one in the order hue, whiteness,
// blackness, alpha is reported. Special functions get no exception here and fail the number
// checks.
Result<SassValue> hwb_inner(ArgumentResult args) {
  SourceSpan span = args.span;
  SassValue hue_value = TOVIN_TRY(args.get_err(0, "hue")).value;
  double hue = TOVIN_TRY(angle_value_degrees(hue_value, "hue", span));
  double whiteness = TOVIN_TRY(hwb_percent_channel(args, 1, "whiteness"));
  double blackness = TOVIN_TRY(hwb_percent_channel(args, 2, "blackness"));
  SassValue alpha = args.default_arg(3, "alpha", SassValue::number(1));
  SassNumber alpha_number = TOVIN_TRY(assert_number_argument(alpha, "alpha", span));
  double a = TOVIN_TRY(percentage_or_unitless(alpha_number, "alpha", 1, span));
  return SassValue::color(hwb_to_rgb(hue, whiteness, blackness, a));
}

}  // namespace

// The name is passed along because CSS text must repeat the function that was called, rgb or rgba.
Result<SassValue> color_rgb(ArgumentResult&& args, Visitor& visitor) { return rgb_inner("rgb", std::move(args), visitor); }
Result<SassValue> color_rgba(ArgumentResult&& args, Visitor& visitor) {
  return rgb_inner("rgba", std::move(args), visitor);
}
Result<SassValue> color_hsl(ArgumentResult&& args, Visitor& visitor) { return hsl_inner("hsl", std::move(args), visitor); }
Result<SassValue> color_hsla(ArgumentResult&& args, Visitor& visitor) {
  return hsl_inner("hsla", std::move(args), visitor);
}

// Handles the argument count itself instead of sharing color_from_channel_list, which would return
// CSS text.
Result<SassValue> color_hwb(ArgumentResult&& args, Visitor& visitor) {
  TOVIN_TRY(args.max_args(4));
  SourceSpan span = args.span;
  size_t count = color_constructor_arg_count(args);
  if (count <= 1) {
    SassValue channels = TOVIN_TRY(args.get_err(0, "channels")).value;
    ColorChannelList list =
        TOVIN_TRY(parse_channel_list("hwb", kHwbChannelNames, channels, span, color_constructor_style(visitor)));
    // Unlike rgb() and hsl(), hwb() has no CSS form to pass through.
    if (list.css) {
      return SassError::from_message("Expected numeric channels, got \"" + list.css->string_text() + "\".", span);
    }
    // A var() given as alpha after a slash gets through the list parser and is refused by the
    // number check in hwb_inner.
    return hwb_inner(color_channel_arguments(std::move(list.channels), span));
  }
  if (count == 2) {
    // Two arguments read as neither shape: the arity message of the one-argument form.
    return args.max_args(1).take_error();
  }
  return hwb_inner(std::move(args));
}

}  // namespace tovin
