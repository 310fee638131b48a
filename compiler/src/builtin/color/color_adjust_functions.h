#pragma once
// adjust-color(), change-color(), scale-color() and the one-channel shorthands (adjust-hue,
// lighten, darken, saturate, desaturate, opacify/fade-in, transparentize/fade-out).
#include "value/callable.h"
#include "value/sass_value.h"

namespace tovin {

Result<SassValue> color_adjust(ArgumentResult&& args, Visitor& visitor);
Result<SassValue> color_change(ArgumentResult&& args, Visitor& visitor);
Result<SassValue> color_scale(ArgumentResult&& args, Visitor& visitor);

Result<SassValue> color_adjust_hue(ArgumentResult&& args, Visitor& visitor);
Result<SassValue> color_lighten(ArgumentResult&& args, Visitor& visitor);
Result<SassValue> color_darken(ArgumentResult&& args, Visitor& visitor);
Result<SassValue> color_saturate(ArgumentResult&& args, Visitor& visitor);
Result<SassValue> color_desaturate(ArgumentResult&& args, Visitor& visitor);
Result<SassValue> color_opacify(ArgumentResult&& args, Visitor& visitor);
Result<SassValue> color_transparentize(ArgumentResult&& args, Visitor& visitor);

}  // namespace tovin
