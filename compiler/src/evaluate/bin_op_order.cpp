// Equality needs nothing beyond the value model; this is the ordering of numbers behind >, >=,
// < and <=.
#include "error/sass_error.h"
#include "evaluate/bin_op.h"
#include "evaluate/bin_op_text.h"

namespace tovin {

Result<NumberOrdering> compare_numbers(const SassValue& lhs, const SassValue& rhs, SourceSpan span, BinaryOp op) {
  if (!lhs.is_number() || !rhs.is_number()) {
    return undefined_binary_operation(lhs, binary_op_symbol(op), rhs, span);
  }
  const SassNumber& l = lhs.as_number();
  const SassNumber& r = rhs.as_number();
  if (!l.unit.comparable(r.unit)) return incompatible_units(r.unit, l.unit, span);
  double a = l.value();
  // A unitless side is compared as it is; convert_unit_value leaves it alone.
  double b = convert_unit_value(r.unit, l.unit, r.value());
  // Exact: the tolerance of equality plays no part in ordering.
  if (a < b) return NumberOrdering::Less;
  if (a > b) return NumberOrdering::Greater;
  if (a == b) return NumberOrdering::Equal;
  return NumberOrdering::Unordered;
}

Result<SassValue> compare_values(const SassValue& lhs, const SassValue& rhs, SourceSpan span, BinaryOp op) {
  NumberOrdering order = TOVIN_TRY(compare_numbers(lhs, rhs, span, op));
  switch (op) {
    case BinaryOp::GreaterThan:
      return SassValue::boolean(order == NumberOrdering::Greater);
    case BinaryOp::GreaterThanEqual:
      return SassValue::boolean(order == NumberOrdering::Greater || order == NumberOrdering::Equal);
    case BinaryOp::LessThan:
      return SassValue::boolean(order == NumberOrdering::Less);
    case BinaryOp::LessThanEqual:
      return SassValue::boolean(order == NumberOrdering::Less || order == NumberOrdering::Equal);
    case BinaryOp::SingleEq:
    case BinaryOp::Equal:
    case BinaryOp::NotEqual:
    case BinaryOp::Plus:
    case BinaryOp::Minus:
    case BinaryOp::Mul:
    case BinaryOp::Div:
    case BinaryOp::Rem:
    case BinaryOp::And:
    case BinaryOp::Or:
      break;
  }
  // A caller's mistake, not the stylesheet's: still an error, never a crash.
  std::string message = "Internal error: \"";
  message += binary_op_symbol(op);
  message += "\" is not an ordering operator.";
  return SassError::from_message(std::move(message), span);
}

}  // namespace tovin
