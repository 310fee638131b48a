#pragma once
// Weighted mixing of two colours, and inversion as a mix with the inverse.
#include "value/color.h"

namespace tovin {

// `weight` is the share of `color1` as a fraction; the alphas bend the channel weights.
// The channels of the result are not rounded.
ColorPtr mix_colors(const Color& color1, const Color& color2, double weight);

// The inverse (255 minus each rounded channel) mixed in by `weight` (a fraction); a weight
// of fuzzy zero gives `color` itself.
ColorPtr invert_color(const ColorPtr& color, double weight);

}  // namespace tovin
