// The table of sass:color, and the colour functions that are global only (rgb, hsl, lighten, ...).
#include "builtin/module_tables.h"

#include "builtin/color/color_adjust_functions.h"
#include "builtin/color/color_constructors.h"
#include "builtin/color/color_derive_functions.h"
#include "builtin/color/color_getter_functions.h"

namespace tovin {

// An empty first name keeps a row out of GlobalFunctionTable, so blackness, whiteness and hwb have
// no global form; an empty second name marks a function that is global only. The number closing a
// row is its global rank. GlobalFunctionTable sorts the rows of all tables by it, so position here
// does not decide the global order: hsl stands nineteenth but has rank 0 and comes first. Changing
// a rank therefore shifts ids and the order in which names are interned. Two names may share one
// function, as opacify and fade-in do, but each needs its own row and rank.
const BuiltinModuleTable& color_module_table() {
  // Members in the order a module inserts them; global-only functions after them.
  static constexpr BuiltinRow kRows[] = {
      {"adjust-color", "adjust", color_adjust, "$color, $kwargs...", 20},
      {"alpha", "alpha", color_alpha, "$color", 13},
      {"blue", "blue", color_blue, "$color", 27},
      {"change-color", "change", color_change, "$color, $kwargs...", 19},
      {"complement", "complement", color_complement, "$color", 11},
      {"grayscale", "grayscale", color_grayscale, "$color", 10},
      {"green", "green", color_green, "$color", 26},
      {"hue", "hue", color_hue, "$color", 2},
      {"ie-hex-str", "ie-hex-str", color_ie_hex_str, "$color", 22},
      {"invert", "invert", color_invert, "$color, $weight: 100%", 12},
      {"lightness", "lightness", color_lightness, "$color", 5},
      {"mix", "mix", color_mix, "$color1, $color2, $weight: 50%", 28},
      {"red", "red", color_red, "$color", 25},
      {"saturation", "saturation", color_saturation, "$color", 3},
      {"scale-color", "scale", color_scale, "$color, $kwargs...", 21},
      {{}, "blackness", color_blackness, "$color"},
      {{}, "whiteness", color_whiteness, "$color"},
      {{}, "hwb", color_hwb, "$hue, $whiteness, $blackness, $alpha: 1"},
      {"hsl", {}, color_hsl, "$hue, $saturation, $lightness, $alpha: 1", 0},
      {"hsla", {}, color_hsla, "$hue, $saturation, $lightness, $alpha: 1", 1},
      {"adjust-hue", {}, color_adjust_hue, "$color, $degrees", 4},
      {"lighten", {}, color_lighten, "$color, $amount", 6},
      {"darken", {}, color_darken, "$color, $amount", 7},
      {"saturate", {}, color_saturate, "$color, $amount", 8},
      {"desaturate", {}, color_desaturate, "$color, $amount", 9},
      {"opacity", {}, color_opacity, "$color", 14},
      {"opacify", {}, color_opacify, "$color, $amount", 15},
      {"fade-in", {}, color_opacify, "$color, $amount", 16},
      {"transparentize", {}, color_transparentize, "$color, $amount", 17},
      {"fade-out", {}, color_transparentize, "$color, $amount", 18},
      {"rgb", {}, color_rgb, "$red, $green, $blue, $alpha: 1", 23},
      {"rgba", {}, color_rgba, "$red, $green, $blue, $alpha: 1", 24},
  };
  // Rows and table are both static constants, so nothing is built at run time and the reference
  // returned stays good for the whole run.
  static constexpr BuiltinModuleTable kTable{"sass:color", kRows, {}, {}};
  return kTable;
}

}  // namespace tovin
