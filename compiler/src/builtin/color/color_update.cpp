/*
 * Applies channel amounts to a colour by replacing, adding or moving part of the way to a bound.
 * The channels given pick one colour model; the current values are read in that model, each goes
 * through the update for the mode, and the model's own constructor builds the result. The models
 * are tried as RGB, then HWB, then HSL, and the first match drops the channels of a later one, so
 * conflicts must be ruled out beforehand.
 */
#include "builtin/color/color_update.h"

#include "builtin/color/color_space.h"

namespace tovin {

double update_channel(ColorUpdateMode mode, double current, std::optional<double> given, double max) {
  if (!given) return current;
  switch (mode) {
    case ColorUpdateMode::Change: return *given;
    case ColorUpdateMode::Adjust: return clamp_color_value(current + *given, 0, max);
    case ColorUpdateMode::Scale:
      // With current 100 and max 255, 0.5 gives 100 + 155 * 0.5 = 177.5, while -0.5 gives 100 - 50
      // = 50.
      return *given > 0 ? current + (max - current) * *given : current + current * *given;
  }
  return current;
}

double update_rgb_channel(ColorUpdateMode mode, double current, std::optional<double> given) {
  return fuzzy_round(update_channel(mode, current, given, 255));
}

std::string_view color_model_conflict(const ColorChannelUpdate& update) {
  if (update.has_rgb() && update.has_hwb()) return "RGB parameters may not be passed along with HWB parameters.";
  if (update.has_rgb() && update.has_hsl()) return "RGB parameters may not be passed along with HSL parameters.";
  // A hue alone is no conflict, because HWB takes a hue too; has_hsl would count it and refuse the
  // pair.
  if ((update.saturation || update.lightness) && update.has_hwb()) {
    return "HSL parameters may not be passed along with HWB parameters.";
  }
  return {};
}

ColorPtr update_color_channels(const ColorPtr& color, ColorUpdateMode mode, const ColorChannelUpdate& update) {
  const Color& c = *color;
  if (update.has_rgb()) {
    // Every channel comes out whole, the ones not given included.
    return new_rgba_clamped(update_rgb_channel(mode, round_channel(c.red()), update.red),
                            update_rgb_channel(mode, round_channel(c.green()), update.green),
                            update_rgb_channel(mode, round_channel(c.blue()), update.blue),
                            update_channel(mode, c.alpha(), update.alpha, 1));
  }
  // Has to come before the HSL test: a hue given beside whiteness makes has_hsl true as well, and
  // the whiteness would be lost there.
  if (update.has_hwb()) {
    double hue = mode == ColorUpdateMode::Change ? update.hue.value_or(c.hue()) : c.hue() + update.hue.value_or(0);
    double whiteness = update_channel(mode, rgb_whiteness(c), update.whiteness, 1) * 100;
    double blackness = update_channel(mode, rgb_blackness(c), update.blackness, 1) * 100;
    return hwb_to_rgb(hue, whiteness, blackness, update_channel(mode, c.alpha(), update.alpha, 1));
  }
  if (update.has_hsl()) {
    HslaChannels hsla = rgb_to_hsl(c);
    double hue = mode == ColorUpdateMode::Change ? update.hue.value_or(hsla.hue) : hsla.hue + update.hue.value_or(0);
    return hsl_to_rgb(hue, update_channel(mode, hsla.saturation, update.saturation, 1),
                      update_channel(mode, hsla.lightness, update.lightness, 1),
                      update_channel(mode, hsla.alpha, update.alpha, 1));
  }
  if (update.alpha) return new_rgba_rounded(c, update_channel(mode, c.alpha(), update.alpha, 1));
  return color;
}

}  // namespace tovin
