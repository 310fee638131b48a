/*
 * Maps Sass function names to the colour implementations, once for global calls and once for the
 * module. Both tables point at the same functions, so a change to one implementation shows under
 * each of its names. The global table is searched by name, while the module table is handed out
 * whole as a span.
 */
#include "builtin/module_functions.h"

#include <string_view>
#include <unordered_map>

#include "builtin/color/color_adjust_functions.h"
#include "builtin/color/color_constructors.h"
#include "builtin/color/color_derive_functions.h"
#include "builtin/color/color_getter_functions.h"
#include "builtin/color/global_if.h"
#include "value/argument_result.h"

namespace tovin {

BuiltinFn color_global_function(std::string_view name) {
  using ColorGlobalFn = Result<SassValue> (*)(ArgumentResult&&, BuiltinContext&);
  // Built once, on the first call, and kept for the life of the program. The keys are views of
  // string literals, so they stay valid. Two names may share a function, as fade-in does with
  // opacify.
  static const std::unordered_map<std::string_view, ColorGlobalFn> kColorGlobals = {
      {"rgb", color_rgb},
      {"rgba", color_rgba},
      {"hsl", color_hsl},
      {"hsla", color_hsla},
      {"red", color_red},
      {"green", color_green},
      {"blue", color_blue},
      {"hue", color_hue},
      {"saturation", color_saturation},
      {"lightness", color_lightness},
      {"alpha", color_alpha},
      {"opacity", color_opacity},
      {"mix", color_mix},
      {"invert", color_invert},
      {"grayscale", color_grayscale},
      {"complement", color_complement},
      {"ie-hex-str", color_ie_hex_str},
      {"adjust-hue", color_adjust_hue},
      {"lighten", color_lighten},
      {"darken", color_darken},
      {"saturate", color_saturate},
      {"desaturate", color_desaturate},
      {"opacify", color_opacify},
      {"fade-in", color_opacify},
      {"transparentize", color_transparentize},
      {"fade-out", color_transparentize},
      {"adjust-color", color_adjust},
      {"change-color", color_change},
      {"scale-color", color_scale},
      {"if", global_if},
  };
  auto found = kColorGlobals.find(name);
  // An unknown name gives an empty BuiltinFn, not an error, so the caller must test the result
  // before calling it.
  if (found == kColorGlobals.end()) return {};
  return found->second;
}

std::span<const BuiltinMember> color_module_members() {
  // Static storage keeps the returned span valid after the function ends. Names differ from the
  // global ones in places: adjust here is adjust-color there, and hwb, whiteness and blackness
  // appear only here.
  static constexpr BuiltinMember kColorMembers[] = {
      {"adjust", color_adjust},
      {"alpha", color_alpha},
      {"blue", color_blue},
      {"change", color_change},
      {"complement", color_complement},
      {"grayscale", color_grayscale},
      {"green", color_green},
      {"hue", color_hue},
      {"ie-hex-str", color_ie_hex_str},
      {"invert", color_invert},
      {"lightness", color_lightness},
      {"mix", color_mix},
      {"red", color_red},
      {"saturation", color_saturation},
      {"scale", color_scale},
      {"blackness", color_blackness},
      {"whiteness", color_whiteness},
      {"hwb", color_hwb},
  };
  return kColorMembers;
}

}  // namespace tovin
