#pragma once
// mix(), invert(), grayscale(), complement() and ie-hex-str(); invert() and grayscale() given
// a number are the CSS filter functions and come back as text.
#include "value/callable.h"
#include "value/sass_value.h"

namespace tovin {

Result<SassValue> color_mix(ArgumentResult&& args, BuiltinContext& context);
Result<SassValue> color_invert(ArgumentResult&& args, BuiltinContext& context);
Result<SassValue> color_grayscale(ArgumentResult&& args, BuiltinContext& context);
Result<SassValue> color_complement(ArgumentResult&& args, BuiltinContext& context);
Result<SassValue> color_ie_hex_str(ArgumentResult&& args, BuiltinContext& context);

}  // namespace tovin
