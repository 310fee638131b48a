/*
 * Declares the entry points of the colour-changing built-ins. They share one signature: each takes
 * over its evaluated arguments and returns either a value or an error, with no other output.
 */
#pragma once
// adjust-color(), change-color(), scale-color() and the one-channel shorthands (adjust-hue,
// lighten, darken, saturate, desaturate, opacify/fade-in, transparentize/fade-out).
#include "value/callable.h"
#include "value/sass_value.h"

namespace tovin {

// These three run the same steps and differ in how a given channel is applied.
Result<SassValue> color_adjust(ArgumentResult&& args, BuiltinContext& context);
Result<SassValue> color_change(ArgumentResult&& args, BuiltinContext& context);
Result<SassValue> color_scale(ArgumentResult&& args, BuiltinContext& context);

Result<SassValue> color_adjust_hue(ArgumentResult&& args, BuiltinContext& context);
Result<SassValue> color_lighten(ArgumentResult&& args, BuiltinContext& context);
Result<SassValue> color_darken(ArgumentResult&& args, BuiltinContext& context);
// With a single argument this returns CSS filter text instead of a colour.
Result<SassValue> color_saturate(ArgumentResult&& args, BuiltinContext& context);
Result<SassValue> color_desaturate(ArgumentResult&& args, BuiltinContext& context);
Result<SassValue> color_opacify(ArgumentResult&& args, BuiltinContext& context);
Result<SassValue> color_transparentize(ArgumentResult&& args, BuiltinContext& context);

}  // namespace tovin
