#pragma once
// The channel getters (red() to lightness(), whiteness and blackness for the module), alpha()
// with its filter form and opacity().
#include "value/callable.h"
#include "value/sass_value.h"

namespace tovin {

Result<SassValue> color_red(ArgumentResult&& args, BuiltinContext& context);
Result<SassValue> color_green(ArgumentResult&& args, BuiltinContext& context);
Result<SassValue> color_blue(ArgumentResult&& args, BuiltinContext& context);
Result<SassValue> color_hue(ArgumentResult&& args, BuiltinContext& context);
Result<SassValue> color_saturation(ArgumentResult&& args, BuiltinContext& context);
Result<SassValue> color_lightness(ArgumentResult&& args, BuiltinContext& context);
Result<SassValue> color_whiteness(ArgumentResult&& args, BuiltinContext& context);
Result<SassValue> color_blackness(ArgumentResult&& args, BuiltinContext& context);
Result<SassValue> color_alpha(ArgumentResult&& args, BuiltinContext& context);
Result<SassValue> color_opacity(ArgumentResult&& args, BuiltinContext& context);

}  // namespace tovin
