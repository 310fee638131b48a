#pragma once
// Numbers as messages show them.
#include <string>

#include "error/result.h"
#include "source/source_span.h"
#include "options/compile_options.h"
#include "value/number.h"

namespace tovin {

// The number as messages show it: digits and unit, complex units included (1px*em), slash
// forms as numerator/denominator. Fails only through the formatter bridge.
Result<std::string> inspect_number(const SassNumber& number, const CompileOptions& options,
                                   SourceSpan span);

}  // namespace tovin
