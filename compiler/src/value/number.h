#pragma once
// SassNumber, a value with its unit and slash form, and unit-aware arithmetic helpers.
#include <string>

#include "unit/unit.h"
#include "utils/rc.h"
#include "utils/small_block_pool.h"
#include "value/fuzzy_float.h"

namespace tovin {

struct SlashPair;

// A Sass number: value, unit, and the numerator/denominator it was written as when it came
// from a slash division that is printed as written (16px/24px).
struct SassNumber {
  FuzzyFloat num;
  Unit unit;
  Rc<const SlashPair> as_slash;

  SassNumber() = default;
  SassNumber(double value) : num(value) {}
  SassNumber(double value, Unit u) : num(value), unit(std::move(u)) {}
  SassNumber(double value, Unit u, Rc<const SlashPair> slash)
      : num(value), unit(std::move(u)), as_slash(std::move(slash)) {}

  double value() const { return num.value; }
  bool is_unitless() const { return unit.is_none(); }

  // The same number with the slash pair set to (numer, denom).
  SassNumber with_slash(SassNumber numer, SassNumber denom) const;
  // The same number without its slash pair.
  SassNumber without_slash() const { return SassNumber(num.value, unit); }

  // Comparable units, both or neither unitless, fuzzy-equal after conversion; slash ignored.
  bool equals(const SassNumber& other) const;
  // Product and quotient with their units combined (convertible units cancel).
  SassNumber multiply(const SassNumber& other) const;
  SassNumber divide(const SassNumber& other) const;

  void write_debug(std::string& out) const;
};

struct SlashPair : PooledRcObject {
  SlashPair(SassNumber n, SassNumber d) : numer(std::move(n)), denom(std::move(d)) {}
  SassNumber numer;
  SassNumber denom;
};

// `value` in `from` converted into `to`: unchanged when either is unitless or they are equal,
// else scaled by the conversion table. The units must be comparable; for units without a
// factor the value is returned unchanged.
double convert_unit_value(const Unit& from, const Unit& to, double value);

// The unit of a product of `left` and `right` and the value `v` adjusted for cancelled
// units: each numerator cancels the first convertible denominator of the other side.
SassNumber multiply_units(const Unit& left, const Unit& right, double v);

}  // namespace tovin
