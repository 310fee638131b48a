/*
 * Maps the value enumerations to fixed names for debug text and, for calculations, to a lower-case
 * form as well. The results view string literals, so callers may keep them without owning a copy.
 */
#include "value/value_enums.h"

namespace tovin {

std::string_view list_separator_name(ListSeparator sep) {
  switch (sep) {
    case ListSeparator::Space: return "Space";
    case ListSeparator::Comma: return "Comma";
    case ListSeparator::Slash: return "Slash";
    case ListSeparator::Undecided: return "Undecided";
  }
  // Reached only by a number cast to the enumeration that matches none of its four enumerators;
  // the switch covers those.
  return "Undecided";
}

std::string_view brackets_name(Brackets brackets) {
  return brackets == Brackets::Bracketed ? "Bracketed" : "None";
}

// Here `None` is 1 and `Quoted` is 0, the reverse of the `Brackets` order, so the test names the
// enumerator.
std::string_view quote_kind_name(QuoteKind quote) { return quote == QuoteKind::Quoted ? "Quoted" : "None"; }

std::string_view calculation_name_debug(CalculationName name) {
  switch (name) {
    case CalculationName::Calc: return "Calc";
    case CalculationName::Min: return "Min";
    case CalculationName::Max: return "Max";
    case CalculationName::Clamp: return "Clamp";
  }
  return "Calc";
}

std::string_view calculation_name_text(CalculationName name) {
  switch (name) {
    case CalculationName::Calc: return "calc";
    case CalculationName::Min: return "min";
    case CalculationName::Max: return "max";
    case CalculationName::Clamp: return "clamp";
  }
  return "calc";
}

}  // namespace tovin
