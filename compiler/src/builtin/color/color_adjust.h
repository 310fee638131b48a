#pragma once
// The one-channel colour shorthands, amounts already checked: fractions for lightness,
// saturation and alpha, degrees for hue.
#include "value/color.h"

namespace tovin {

ColorPtr adjust_hue_by(const Color& color, double degrees);
// Lightness is kept within [0, 1] by the conversion.
ColorPtr lighten_by(const Color& color, double amount);
ColorPtr darken_by(const Color& color, double amount);
ColorPtr saturate_by(const Color& color, double amount);
// Rounded channels, alpha moved by `amount` within [0, 1].
ColorPtr opacify_by(const Color& color, double amount);
ColorPtr transparentize_by(const Color& color, double amount);
// Turned by 180 degrees.
ColorPtr complement_of(const Color& color);
// Saturation 0.
ColorPtr grayscale_of(const Color& color);

}  // namespace tovin
