/*
 * Makes a new colour from an existing one by moving a single channel. Hue, saturation and
 * lightness changes go through HSL and back, while alpha changes keep the RGB channels and only
 * round them.
 */
#include "builtin/color/color_adjust.h"

#include "builtin/color/color_space.h"

namespace tovin {

ColorPtr adjust_hue_by(const Color& color, double degrees) {
  HslaChannels hsla = rgb_to_hsl(color);
  // The sum is not wrapped here: 350 plus 20 goes to the conversion as 370.
  return hsl_to_rgb(hsla.hue + degrees, hsla.saturation, hsla.lightness, hsla.alpha);
}

ColorPtr lighten_by(const Color& color, double amount) {
  HslaChannels hsla = rgb_to_hsl(color);
  return hsl_to_rgb(hsla.hue, hsla.saturation, hsla.lightness + amount, hsla.alpha);
}

ColorPtr darken_by(const Color& color, double amount) {
  HslaChannels hsla = rgb_to_hsl(color);
  return hsl_to_rgb(hsla.hue, hsla.saturation, hsla.lightness - amount, hsla.alpha);
}

ColorPtr saturate_by(const Color& color, double amount) {
  HslaChannels hsla = rgb_to_hsl(color);
  // Saturation is clamped before the conversion, so 0.9 plus 0.3 gives 1.
  return hsl_to_rgb(hsla.hue, clamp_color_value(hsla.saturation + amount, 0, 1), hsla.lightness, hsla.alpha);
}

ColorPtr opacify_by(const Color& color, double amount) { return new_rgba_rounded(color, color.alpha() + amount); }

ColorPtr transparentize_by(const Color& color, double amount) {
  return new_rgba_rounded(color, color.alpha() - amount);
}

ColorPtr complement_of(const Color& color) { return adjust_hue_by(color, 180); }

ColorPtr grayscale_of(const Color& color) { return desaturate_by(color, 1); }

}  // namespace tovin
