#pragma once
// rgb(), rgba(), hsl(), hsla() and the module's hwb(): colours from channels, a colour and an alpha, or a
// space-separated channel list; calls with CSS-only arguments (var(), calc()) come back as text.
#include "value/callable.h"
#include "value/sass_value.h"

namespace tovin {

Result<SassValue> color_rgb(ArgumentResult&& args, Visitor& visitor);
Result<SassValue> color_rgba(ArgumentResult&& args, Visitor& visitor);
Result<SassValue> color_hsl(ArgumentResult&& args, Visitor& visitor);
Result<SassValue> color_hsla(ArgumentResult&& args, Visitor& visitor);
// Module-only (no global name).
Result<SassValue> color_hwb(ArgumentResult&& args, Visitor& visitor);

}  // namespace tovin
