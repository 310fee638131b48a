#pragma once
// The CSS text and the inspected text of values.
#include <string>

#include "error/result.h"
#include "source/source_span.h"
#include "options/compile_options.h"

namespace tovin {

class SassValue;

// The value's CSS text under the default options in the given style. Values without a CSS
// form (maps, function references, empty lists, complex units) are errors at `span`.
Result<std::string> serialize_value(const SassValue& value, SourceSpan span, StyleMode style);

// The value as messages, `@debug` and `meta.inspect` show it (expanded); every value has one.
Result<std::string> inspect_value(const SassValue& value, SourceSpan span);

// The default options with the given output style, made once and shared.
const CompileOptions& default_compile_options(StyleMode style);

}  // namespace tovin
