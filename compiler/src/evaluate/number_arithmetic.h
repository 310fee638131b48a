#pragma once
// Arithmetic on two Sass numbers: which unit the result takes, when the right operand is
// converted, and the incompatible-unit errors.
#include "error/result.h"
#include "source/source_span.h"
#include "value/number.h"

namespace tovin {

// Sum and difference. Incompatible units are "Incompatible units <right> and <left>."; a
// unitless side takes the other's unit as it is, otherwise the right is converted into the
// left unit.
Result<SassNumber> add_numbers(const SassNumber& lhs, const SassNumber& rhs, SourceSpan span);
Result<SassNumber> subtract_numbers(const SassNumber& lhs, const SassNumber& rhs, SourceSpan span);
// Product and quotient; a unitless right keeps the left unit, otherwise the units combine.
SassNumber multiply_numbers(const SassNumber& lhs, const SassNumber& rhs);
SassNumber divide_numbers(const SassNumber& lhs, const SassNumber& rhs);
// Remainder with the sign of the divisor. Incompatible units are "Incompatible units <left>
// and <right>."; a unitless left with a unit on the right takes the right unit.
Result<SassNumber> modulo_numbers(const SassNumber& lhs, const SassNumber& rhs, SourceSpan span);

// a modulo d with the sign of d: in [0, d) for d > 0, in (d, 0] for d < 0, NaN for d = 0.
double sass_modulo(double a, double d);

}  // namespace tovin
