#pragma once
// The value side of calculations: folding an operation between two evaluated arguments, and
// simplifying calc(), min(), max() and clamp() by name into a number where the units allow it.
#include <span>
#include <vector>

#include "error/result.h"
#include "source/source_span.h"
#include "value/binary_op.h"
#include "value/calculation.h"
#include "value/value_enums.h"

namespace tovin {

class SassValue;
struct CompileOptions;

// `lhs op rhs` between two calculation arguments: two numbers are multiplied or divided, and
// added or subtracted when their units are compatible (a unitless number counts as compatible
// with any unit only with `in_min_or_max`); anything else stays an operation, with a negative
// right number written as its absolute value under the opposite sign.
Result<CalculationArg> combine_calculation_args(CalculationArg lhs, BinaryOp op, CalculationArg rhs,
                                                bool in_min_or_max, const CompileOptions& options,
                                                SourceSpan span);

// The calculation `name(args)` as a number when it can be worked out now, else as a
// calculation value with its arguments simplified.
Result<SassValue> simplify_calculation(CalculationName name, std::vector<CalculationArg> args,
                                       const CompileOptions& options, SourceSpan span);

// Every argument that is a calc() replaced by its inner argument.
void simplify_calculation_args(std::vector<CalculationArg>& args);

// Fails when a number of `args` has a unit that CSS calculations cannot hold (several numerator
// units or any denominator), or when two numbers have units of different known kinds.
Status check_calculation_number(std::span<const CalculationArg> args, const CompileOptions& options,
                                SourceSpan span);

}  // namespace tovin
