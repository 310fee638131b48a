/*
 * Converts colours between RGB, HSL and HWB and holds the clamping and rounding the conversions
 * rely on. HSL and HWB input both reach RGB through hue_to_rgb, called once per channel with the
 * hue shifted by a third of a turn. Going back, rgb_to_hsl prefers HSL values the colour already
 * carries and computes them otherwise. HSL saturation and lightness are fractions here, whereas
 * HWB whiteness and blackness arrive as percentages.
 */
#include "builtin/color/color_space.h"

#include <algorithm>
#include <cmath>

#include "value/fuzzy_float.h"

namespace tovin {
namespace {

// The doubles nearest 1/6, 1/3 and 2/3, spelled as the formulas use them.
constexpr double kColorSpaceSixth = 0.16666666666666666;
constexpr double kColorSpaceThird = 0.3333333333333333;
constexpr double kColorSpaceTwoThirds = 0.6666666666666666;

// Degrees reduced into [0, 360) by fmod, a negative remainder moved up by a turn.
double color_space_wrap_degrees(double hue) {
  double h = std::fmod(hue, 360);
  if (h < 0) h += 360;
  return h;
}

}  // namespace

// NaN fails the first comparison and so comes back as `hi`.
double clamp_color_value(double x, double lo, double hi) {
  double below = x < hi ? x : hi;
  return below > lo ? below : lo;
}

double fuzzy_round(double x) {
  // Not above 0 covers 0, the NaN of a 0/0 channel and negatives (which no caller passes):
  // all give 0 rather than an unspecified value.
  if (!(x > 0)) return 0;
  double fraction = std::fmod(x, 1);
  // A fraction just under one half that is fuzzily equal to it rounds up like 0.5 itself.
  if (fraction < 0.5 && !fuzzy_equals(fraction, 0.5)) return std::floor(x);
  return std::ceil(x);
}

double hue_to_rgb(double m1, double m2, double t) {
  // At most one turn is corrected, so t must lie between -1 and 2; callers pass a wrapped hue plus
  // or minus a third.
  if (t < 0) t += 1;
  if (t > 1) t -= 1;
  if (t < kColorSpaceSixth) return std::fma((m2 - m1) * t, 6, m1);
  if (t < 0.5) return m2;
  if (t < kColorSpaceTwoThirds) return std::fma((kColorSpaceTwoThirds - t) * (m2 - m1), 6, m1);
  return m1;
}

ColorPtr hsl_to_rgb(double hue, double saturation, double lightness, double alpha) {
  // This clamp keeps a NaN (unlike `clamp_color_value`); `fuzzy_round` then makes it 0.
  double l = 0 > lightness ? 0 : lightness;
  l = 1 < l ? 1 : l;
  double s = 0 > saturation ? 0 : saturation;
  s = 1 < s ? 1 : s;

  // m2 is the highest channel level and m1 the lowest. Saturation 1 at lightness 0.5 gives 1 and
  // 0, so hue 0 yields 255, 0, 0.
  double m2 = l <= 0.5 ? (s + 1) * l : std::fma(l, -s, s + l);
  double h = color_space_wrap_degrees(hue);
  double m1 = std::fma(l, 2, -m2);

  Rgb rgb{fuzzy_round(hue_to_rgb(m1, m2, kColorSpaceThird + h / 360) * 255),
          fuzzy_round(hue_to_rgb(m1, m2, h / 360) * 255),
          fuzzy_round(hue_to_rgb(m1, m2, h / 360 - kColorSpaceThird) * 255)};
  // The HSL values travel with the rounded channels, so the exact hue and saturation need not be
  // recovered from them.
  Hsl hsl{h, clamp_color_value(saturation, 0, 1), clamp_color_value(lightness, 0, 1)};
  return ColorPtr::make(rgb, hsl, alpha, ColorFormat::infer());
}

HslaChannels rgb_to_hsl(const Color& color) {
  // Stored values win: a grey made with hue 120 still reports 120, where the computation below
  // would give 0.
  if (color.hsla) return {color.hsla->hue, color.hsla->saturation, color.hsla->luminance, color.alpha()};

  double r = round_channel(color.red()) / 255;
  double g = round_channel(color.green()) / 255;
  double b = round_channel(color.blue()) / 255;
  double min = std::min({r, g, b});
  double max = std::max({r, g, b});
  double sum = min + max;

  double hue_term = 0;
  double saturation = 0;
  // Greys skip this block, since delta would be zero; for black, sum would be too.
  if (!fuzzy_equals(min, max)) {
    double delta = max - min;
    saturation = sum > 1 ? delta / (2 - sum) : delta / sum;
    // Blue wins a tie for the largest channel, then green.
    if (fuzzy_equals(b, max)) {
      // For 255, 0, 255 this gives 1 + 4 = 5, hence 300 degrees.
      hue_term = (r - g) / delta + 4;
    } else if (fuzzy_equals(g, max)) {
      hue_term = (b - r) / delta + 2;
    } else {
      hue_term = (g - b) / delta;
    }
  }
  // Adding 360 before the multiplication adds whole turns only: -1 becomes 359, and 359 * 60 wraps
  // to 300.
  if (fuzzy_is_negative(hue_term)) hue_term += 360;
  double hue = color_space_wrap_degrees(hue_term * 60);
  return {hue, saturation, sum * 0.5, color.alpha()};
}

double hwb_channel(double factor, double whiteness, double t) {
  return fuzzy_round(std::fma(hue_to_rgb(0, 1, t), factor, whiteness) * 255);
}

ColorPtr hwb_to_rgb(double hue, double whiteness, double blackness, double alpha) {
  double w = whiteness / 100;
  double b = blackness / 100;
  double sum = w + b;
  // Whiteness 80 and blackness 40 sum to 1.2 and scale to 2/3 and 1/3, leaving a factor near 0 and
  // a grey of 170.
  if (sum > 1) {
    w /= sum;
    b /= sum;
  }
  double a = clamp_color_value(alpha, 0, 1);
  double h = color_space_wrap_degrees(hue) / 360;
  double factor = (1 - w) - b;
  Rgb rgb{hwb_channel(factor, w, h + kColorSpaceThird), hwb_channel(factor, w, h),
          hwb_channel(factor, w, h - kColorSpaceThird)};
  return ColorPtr::make(rgb, a, ColorFormat::infer());
}

double rgb_whiteness(const Color& color) {
  return std::min({round_channel(color.red()), round_channel(color.green()), round_channel(color.blue())}) / 255;
}

double rgb_blackness(const Color& color) {
  double max = std::max({round_channel(color.red()), round_channel(color.green()), round_channel(color.blue())});
  // The largest channel decides: 255 gives 0, 51 gives 0.8 and 0 gives 1.
  return max / -255 + 1;
}

// Clamps without rounding, so fractional channels from a mix survive.
ColorPtr new_rgba_clamped(double red, double green, double blue, double alpha) {
  Rgb rgb{clamp_color_value(red, 0, 255), clamp_color_value(green, 0, 255), clamp_color_value(blue, 0, 255)};
  return ColorPtr::make(rgb, clamp_color_value(alpha, 0, 1), ColorFormat::infer());
}

ColorPtr new_rgba_rounded(const Color& color, double alpha) {
  return new_rgba_clamped(round_channel(color.red()), round_channel(color.green()), round_channel(color.blue()),
                          alpha);
}

ColorPtr desaturate_by(const Color& color, double amount) {
  HslaChannels hsla = rgb_to_hsl(color);
  // `amount` is a fraction; taking 0.5 from a saturation of 0.3 stops at 0.
  double saturation = clamp_color_value(hsla.saturation - amount, 0, 1);
  return hsl_to_rgb(hsla.hue, saturation, hsla.lightness, hsla.alpha);
}

}  // namespace tovin
