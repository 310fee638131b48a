/*
 * Computes sums, differences, products, quotients and remainders of numbers with units. Sums and
 * differences first bring the right operand to a common unit through one helper, then work on
 * plain doubles; the remainder converts its divisor itself and leaves the sign rule to
 * sass_modulo. Units that do not meet end in an error before any arithmetic.
 */
#include "evaluate/number_arithmetic.h"

#include <cmath>
#include <limits>

#include "evaluate/bin_op_text.h"

namespace tovin {

namespace {

// The right operand's value in the unit of the sum or difference, and that unit; false when
// the units do not meet.
bool bin_op_align_units(const SassNumber& lhs, const SassNumber& rhs, double& right, const Unit*& unit) {
  if (!lhs.unit.comparable(rhs.unit)) return false;
  right = rhs.value();
  unit = &lhs.unit;
  // No conversion here: 1px + 2 keeps the 2 and gives 3px.
  if (lhs.unit.equals(rhs.unit) || rhs.unit.is_none()) return true;
  if (lhs.unit.is_none()) {
    unit = &rhs.unit;
    return true;
  }
  // Both units are real but differ, so 1in + 96px adds 1 and gives 2in.
  right = convert_unit_value(rhs.unit, lhs.unit, right);
  return true;
}

}  // namespace

Result<SassNumber> add_numbers(const SassNumber& lhs, const SassNumber& rhs, SourceSpan span) {
  double right = 0;
  const Unit* unit = nullptr;
  if (!bin_op_align_units(lhs, rhs, right, unit)) return incompatible_units(rhs.unit, lhs.unit, span);
  return SassNumber(lhs.value() + right, *unit);
}

Result<SassNumber> subtract_numbers(const SassNumber& lhs, const SassNumber& rhs, SourceSpan span) {
  double right = 0;
  const Unit* unit = nullptr;
  if (!bin_op_align_units(lhs, rhs, right, unit)) return incompatible_units(rhs.unit, lhs.unit, span);
  return SassNumber(lhs.value() - right, *unit);
}

SassNumber multiply_numbers(const SassNumber& lhs, const SassNumber& rhs) {
  if (rhs.unit.is_none()) return SassNumber(lhs.value() * rhs.value(), lhs.unit);
  return lhs.multiply(rhs);
}

SassNumber divide_numbers(const SassNumber& lhs, const SassNumber& rhs) {
  // A zero divisor is not rejected: floating-point division makes 1px / 0 infinite, still in px.
  if (rhs.unit.is_none()) return SassNumber(lhs.value() / rhs.value(), lhs.unit);
  return lhs.divide(rhs);
}

Result<SassNumber> modulo_numbers(const SassNumber& lhs, const SassNumber& rhs, SourceSpan span) {
  if (!lhs.unit.comparable(rhs.unit)) return incompatible_units(lhs.unit, rhs.unit, span);
  double divisor = convert_unit_value(rhs.unit, lhs.unit, rhs.value());
  const Unit& unit = lhs.unit.is_none() && !rhs.unit.is_none() ? rhs.unit : lhs.unit;
  return SassNumber(sass_modulo(lhs.value(), divisor), unit);
}

double sass_modulo(double a, double d) {
  if (d > 0) {
    double r = std::fmod(a, d);
    // fmod takes the sign of a, so a negative remainder moves up by one divisor: -5 and 3 give -2,
    // then 1.
    return r < 0 ? r + d : r;
  }
  if (d == 0) return std::numeric_limits<double>::quiet_NaN();
  // d < 0 or NaN.
  double r = std::fmod(a, d);
  double t = r < 0 ? r + std::fabs(d) : r;
  // Shifts the remainder from [0, |d|) to the divisor's sign: 5 and -3 give 2, then -1. Zero must
  // skip the shift, or -6 and -3 would give -3.
  return t == 0 ? 0 : t + d;
}

}  // namespace tovin
