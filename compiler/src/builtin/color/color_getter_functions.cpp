/*
 * Answers questions about one colour: a channel, a derived percentage or its alpha, returned as a
 * Sass number. The plain getters go through one template that checks the argument, applies a
 * reader function and attaches a unit. alpha() and opacity() stand apart because some of their
 * arguments are CSS filter syntax, which must be returned as text before the value is asserted to
 * be a colour.
 */
#include "builtin/color/color_getter_functions.h"

#include <string>
#include <utility>
#include <vector>

#include "builtin/argument_assert.h"
#include "builtin/color/color_css_text.h"
#include "builtin/color/color_getters.h"
#include "unit/unit.h"
#include "value/argument_result.h"

namespace tovin {
namespace {

// The one colour argument of a getter.
Result<ColorPtr> color_getter_argument(ArgumentResult& args) {
  TOVIN_TRY(args.max_args(1));
  SassValue value = TOVIN_TRY(args.get_err(0, "color")).value;
  return assert_color_argument(value, "color", args.span);
}

// `read` takes the checked colour and returns a double; `unit` is attached to that result, with an
// empty one for red, green and blue, degrees for hue and percent for the rest.
template <typename Read>
Result<SassValue> color_getter(ArgumentResult& args, Unit unit, Read read) {
  ColorPtr color = TOVIN_TRY(color_getter_argument(args));
  return SassValue::number(read(*color), std::move(unit));
}

// Quoted strings are excluded, so "opacity=50" in quotes does not count as a filter; the quote
// test also comes before the text is examined.
bool color_getter_is_filter(const SassValue& value) {
  return value.is_string() && value.string_quote() == QuoteKind::None && is_ie_filter_argument(value.string_text());
}

}  // namespace

Result<SassValue> color_red(ArgumentResult&& args, BuiltinContext&) { return color_getter(args, {}, rounded_red); }
Result<SassValue> color_green(ArgumentResult&& args, BuiltinContext&) { return color_getter(args, {}, rounded_green); }
Result<SassValue> color_blue(ArgumentResult&& args, BuiltinContext&) { return color_getter(args, {}, rounded_blue); }
Result<SassValue> color_hue(ArgumentResult&& args, BuiltinContext&) {
  return color_getter(args, Unit(Unit::Tag::Deg), [](const Color& c) { return c.hue(); });
}
Result<SassValue> color_saturation(ArgumentResult&& args, BuiltinContext&) {
  return color_getter(args, Unit(Unit::Tag::Percent), [](const Color& c) { return c.saturation(); });
}
Result<SassValue> color_lightness(ArgumentResult&& args, BuiltinContext&) {
  return color_getter(args, Unit(Unit::Tag::Percent), [](const Color& c) { return c.lightness(); });
}
Result<SassValue> color_whiteness(ArgumentResult&& args, BuiltinContext&) {
  return color_getter(args, Unit(Unit::Tag::Percent), whiteness_percent);
}
Result<SassValue> color_blackness(ArgumentResult&& args, BuiltinContext&) {
  return color_getter(args, Unit(Unit::Tag::Percent), blackness_percent);
}

// A lone opacity=50 gives the text alpha(opacity=50), a colour gives its alpha as a unitless
// number, and several arguments must all be filters.
Result<SassValue> color_alpha(ArgumentResult&& args, BuiltinContext&) {
  SourceSpan span = args.span;
  // Positional and named arguments are counted together, so alpha($color: red) takes this branch
  // as well; so does an empty call, which get_err then handles.
  if (args.positional.size() + args.named.size() <= 1) {
    SassValue value = TOVIN_TRY(args.get_err(0, "color")).value;
    if (color_getter_is_filter(value)) return SassValue::unquoted("alpha(" + value.string_text() + ")");
    ColorPtr color = TOVIN_TRY(assert_color_argument(value, "color", span));
    return SassValue::number(color->alpha());
  }
  // Several arguments make sense only as the filter form alpha(opacity=50, ...).
  Status arity = args.max_args(1);
  // This moves from `args`, which is why the arity status is taken beforehand.
  std::vector<SpannedValue> values = TOVIN_TRY(std::move(args).get_variadic());
  std::string text = "alpha(";
  for (size_t i = 0; i < values.size(); ++i) {
    // One value that is not a filter turns the whole call into the ordinary too-many-arguments
    // error, as in alpha(red, blue).
    if (!color_getter_is_filter(values[i].value)) return std::move(arity).take_error();
    if (i > 0) text += ", ";
    text += values[i].value.string_text();
  }
  text += ')';
  return SassValue::unquoted(std::move(text));
}

Result<SassValue> color_opacity(ArgumentResult&& args, BuiltinContext&) {
  TOVIN_TRY(args.max_args(1));
  SassValue value = TOVIN_TRY(args.get_err(0, "color")).value;
  // opacity(50%) is returned as the text opacity(50%), so a number never reaches the colour
  // assertion.
  if (value.is_number()) return SassValue::unquoted(css_filter_call_text("opacity", value.as_number()));
  ColorPtr color = TOVIN_TRY(assert_color_argument(value, "color", args.span));
  return SassValue::number(color->alpha());
}

}  // namespace tovin
