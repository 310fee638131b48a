#pragma once
// Conversions between RGB, HSL and HWB, and the colour constructors that clamp. The exact
// order of operations (and the few fused multiply-adds) decide the last bit of a channel, so
// the formulas are written out step by step.
#include <cmath>

#include "value/color.h"

namespace tovin {

// Hue in degrees, saturation and lightness as fractions, normalised alpha.
struct HslaChannels {
  double hue = 0;
  double saturation = 0;
  double lightness = 0;
  double alpha = 1;
};

// x if x < hi, else hi; then that if it is > lo, else lo. A NaN therefore gives hi.
double clamp_color_value(double x, double lo, double hi);

// A channel rounded half away from zero, as std::round, without its library call. Adding 2^52
// to a magnitude below it rounds to a whole number (ties to even), which a tie below the half
// then moves up. Larger values (whole already), the infinities and NaN take std::round.
inline double round_channel(double x) {
  constexpr double kTwoTo52 = 4503599627370496.0;
  const double magnitude = std::fabs(x);
  if (!(magnitude < kTwoTo52)) return std::round(x);
  double whole = (magnitude + kTwoTo52) - kTwoTo52;
  if (magnitude - whole == 0.5) whole += 1;
  // -0.3 rounds to -0, as with std::round.
  return std::copysign(whole, x);
}

// Rounds a non-negative value to a whole number, a fraction fuzzy-equal to .5 rounding up.
// Total: a NaN or a value not above 0 gives 0.
double fuzzy_round(double x);

double hue_to_rgb(double m1, double m2, double t);

// Keeps the (clamped) HSL triple; alpha is stored as passed.
ColorPtr hsl_to_rgb(double hue, double saturation, double lightness, double alpha);
// The stored triple when there is one, else computed from the rounded channels.
HslaChannels rgb_to_hsl(const Color& color);

double hwb_channel(double factor, double whiteness, double t);
// Whiteness and blackness in percent (0 to 100); alpha is clamped.
ColorPtr hwb_to_rgb(double hue, double whiteness, double blackness, double alpha);
// Fractions of the rounded channels.
double rgb_whiteness(const Color& color);
double rgb_blackness(const Color& color);

// Channels clamped to [0, 255] but not rounded, alpha to [0, 1]; no HSL triple.
ColorPtr new_rgba_clamped(double red, double green, double blue, double alpha);
// The colour's channels rounded, with a new alpha; clamped as above.
ColorPtr new_rgba_rounded(const Color& color, double alpha);
// Saturation lowered by `amount` (a fraction), kept within [0, 1].
ColorPtr desaturate_by(const Color& color, double amount);

}  // namespace tovin
