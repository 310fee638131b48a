#pragma once
// rgb(), rgba(), hsl(), hsla() and the module's hwb(): colours from channels, a colour and an alpha, or a
// space-separated channel list; calls with CSS-only arguments (var(), calc()) come back as text.
#include "value/callable.h"
#include "value/sass_value.h"

namespace tovin {

Result<SassValue> color_rgb(ArgumentResult&& args, BuiltinContext& context);
Result<SassValue> color_rgba(ArgumentResult&& args, BuiltinContext& context);
Result<SassValue> color_hsl(ArgumentResult&& args, BuiltinContext& context);
Result<SassValue> color_hsla(ArgumentResult&& args, BuiltinContext& context);
// Module-only (no global name).
Result<SassValue> color_hwb(ArgumentResult&& args, BuiltinContext& context);

}  // namespace tovin
