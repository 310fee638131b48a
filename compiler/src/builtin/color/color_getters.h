#pragma once
// The colour channels as the getters report them: red, green and blue rounded, whiteness
// and blackness in percent. Hue, saturation, lightness and alpha are `Color`'s own.
#include "builtin/color/color_space.h"

namespace tovin {

inline double rounded_red(const Color& color) { return round_channel(color.red()); }
inline double rounded_green(const Color& color) { return round_channel(color.green()); }
inline double rounded_blue(const Color& color) { return round_channel(color.blue()); }
inline double whiteness_percent(const Color& color) { return rgb_whiteness(color) * 100; }
inline double blackness_percent(const Color& color) { return rgb_blackness(color) * 100; }

}  // namespace tovin
