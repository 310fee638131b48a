#pragma once
// StmtOutcome: what running one statement gives.
#include <optional>

#include "error/result.h"
#include "value/sass_value.h"

namespace tovin {

// What running one statement gives: nothing, or the value of a @return (which stops the
// runners of function and control-flow bodies). An error travels as the Result's error.
using StmtOutcome = std::optional<SassValue>;

}  // namespace tovin
