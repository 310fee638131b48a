#include "value/number.h"

#include "unit/conversion.h"

namespace tovin {

SassNumber SassNumber::with_slash(SassNumber numer, SassNumber denom) const {
  return SassNumber(num.value, unit, Rc<const SlashPair>::make(std::move(numer), std::move(denom)));
}

bool SassNumber::equals(const SassNumber& other) const {
  if (!unit.comparable(other.unit)) return false;
  if ((unit.is_none() || other.unit.is_none()) && !unit.equals(other.unit)) return false;
  return fuzzy_equals(num.value, convert_unit_value(other.unit, unit, other.num.value));
}

SassNumber SassNumber::multiply(const SassNumber& other) const {
  double product = num.value * other.num.value;
  if (other.unit.is_none()) return SassNumber(product, unit);
  return multiply_units(unit, other.unit, product);
}

SassNumber SassNumber::divide(const SassNumber& other) const {
  double quotient = num.value / other.num.value;
  if (other.unit.is_none()) return SassNumber(quotient, unit);
  return multiply_units(unit, other.unit.inverted(), quotient);
}

void SassNumber::write_debug(std::string& out) const {
  // The slash chain runs through numerators; write it without recursing on the stack.
  std::vector<const SassNumber*> open;
  const SassNumber* n = this;
  for (;;) {
    out += "SassNumber { num: ";
    n->num.write_debug(out);
    out += ", unit: ";
    n->unit.write_debug(out);
    out += ", as_slash: ";
    if (!n->as_slash) {
      out += "None";
      break;
    }
    out += "Some((";
    open.push_back(n);
    n = &n->as_slash->numer;
  }
  out += " }";
  while (!open.empty()) {
    const SassNumber* parent = open.back();
    open.pop_back();
    out += ", ";
    // Denominators of slash pairs are plain numbers in practice; a nested pair is written the
    // same way.
    parent->as_slash->denom.write_debug(out);
    out += ")) }";
  }
}

double convert_unit_value(const Unit& from, const Unit& to, double value) {
  if (from.is_none() || to.is_none() || from.equals(to)) return value;
  auto factor = unit_conversion_factor(from, to);
  return factor ? value * *factor : value;
}

namespace {

// Keeps each unit of `numers` that finds no convertible unit in `denoms`; a match cancels
// (one denominator per numerator) and divides the value by its factor.
void cancel(const std::vector<Unit>& numers, std::vector<Unit>& denoms, std::vector<Unit>& kept,
            double& v) {
  for (const Unit& u : numers) {
    bool cancelled = false;
    for (size_t i = 0; i < denoms.size(); ++i) {
      if (auto f = unit_conversion_factor(denoms[i], u)) {
        v /= *f;
        denoms.erase(denoms.begin() + static_cast<std::ptrdiff_t>(i));
        cancelled = true;
        break;
      }
    }
    if (!cancelled) kept.push_back(u);
  }
}

}  // namespace

SassNumber multiply_units(const Unit& left, const Unit& right, double v) {
  std::vector<Unit> n1, d1, n2, d2;
  left.to_lists(n1, d1);
  right.to_lists(n2, d2);
  std::vector<Unit> numer;
  numer.reserve(n1.size() + n2.size());
  cancel(n1, d2, numer, v);
  cancel(n2, d1, numer, v);
  d1.insert(d1.end(), std::make_move_iterator(d2.begin()), std::make_move_iterator(d2.end()));
  return SassNumber(v, Unit::from_lists(std::move(numer), std::move(d1)));
}

}  // namespace tovin
