/*
 * Blends two colours channel by channel, letting the more opaque one count for more, and builds
 * inversion on the same blend.
 */
#include "builtin/color/color_mix.h"

#include "builtin/color/color_space.h"
#include "value/fuzzy_float.h"

namespace tovin {

ColorPtr mix_colors(const Color& color1, const Color& color2, double weight) {
  double p = clamp_color_value(weight, 0, 100);
  double w = p + p - 1;
  double alpha1 = color1.alpha();
  double alpha2 = color2.alpha();
  double alpha_diff = alpha1 - alpha2;
  // The test avoids dividing by zero when w * alpha_diff is -1. With alphas 1 and 0.5 and weight
  // 0.5, w is 0, w1 is 0.5, and the channel shares become 0.75 and 0.25.
  double w1 = fuzzy_equals(w * alpha_diff, -1) ? w : (w + alpha_diff) / (w * alpha_diff + 1);
  double weight1 = (w1 + 1) * 0.5;
  double weight2 = 1 - weight1;
  return new_rgba_clamped(round_channel(color1.red()) * weight1 + round_channel(color2.red()) * weight2,
                          round_channel(color1.green()) * weight1 + round_channel(color2.green()) * weight2,
                          round_channel(color1.blue()) * weight1 + round_channel(color2.blue()) * weight2,
                          alpha1 * p + (1 - p) * alpha2);
}

ColorPtr invert_color(const ColorPtr& color, double weight) {
  if (fuzzy_is_zero(weight)) return color;
  const Color& c = *color;
  Color inverse(Rgb{255 - round_channel(c.red()), 255 - round_channel(c.green()), 255 - round_channel(c.blue())},
                c.alpha(), ColorFormat::infer());
  // Both alphas are equal, so the channel share is exactly `weight`.
  return mix_colors(inverse, c, weight);
}

}  // namespace tovin
