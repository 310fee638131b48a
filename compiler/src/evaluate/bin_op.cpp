/*
 * Applies one operator to evaluated operands. apply_binary_op and apply_unary_op choose the rule
 * by operator, and the rule then chooses by operand kinds between number arithmetic, joined CSS
 * text and an error. Addition, subtraction and ordering go on to add_values, subtract_values and
 * compare_values. Text results are gathered piece by piece in an OperatorText, and a piece that
 * fails ends the operation with its error. No state is kept between calls.
 */
#include "evaluate/bin_op.h"

#include "evaluate/bin_op_text.h"
#include "evaluate/number_arithmetic.h"

namespace tovin {

namespace {

// False and null are the only falsy values; 0, an empty string and an empty list all count as
// true.
bool bin_op_is_truthy(const SassValue& v) {
  return v.kind() != SassValue::Kind::False && v.kind() != SassValue::Kind::Null;
}

// css(l) "=" css(r), as in alpha(opacity=50).
Result<SassValue> bin_op_single_equals(const SassValue& lhs, const SassValue& rhs, StyleMode style,
                                       SourceSpan span) {
  OperatorText text(style, span);
  TOVIN_TRY(text.value(lhs));
  text.text("=");
  TOVIN_TRY(text.value(rhs));
  return text.take_unquoted();
}

// `/` as written: between two numbers that may be CSS slash syntax the quotient remembers its
// operands, so that it prints as written unless it is used in arithmetic.
Result<SassValue> bin_op_slash(const SassValue& lhs, const SassValue& rhs, bool allows_slash, StyleMode style,
                               SourceSpan span) {
  // Without permission for a slash, or with an operand that is no number, this is the ordinary
  // division.
  if (!allows_slash || !lhs.is_number() || !rhs.is_number()) return divide_values(lhs, rhs, style, span);
  // For 6/2 the value is 3, and the pair 6 and 2 travels with it.
  SassNumber quotient = divide_numbers(lhs.as_number(), rhs.as_number());
  return SassValue(quotient.with_slash(lhs.as_number(), rhs.as_number()));
}

// "+" css(v) or "-" css(v), unquoted.
Result<SassValue> bin_op_prefixed_css(std::string_view prefix, const SassValue& operand, StyleMode style,
                               SourceSpan span) {
  // A null operand adds no text, so the result is then the prefix alone.
  OperatorText text(style, span);
  text.text(prefix);
  TOVIN_TRY(text.value(operand));
  return text.take_unquoted();
}

}  // namespace

Result<SassValue> multiply_values(const SassValue& lhs, const SassValue& rhs, SourceSpan span) {
  // The left side is tested first because undefined_number_operation reads it as a number; by the
  // second test that is certain.
  if (!lhs.is_number()) return undefined_binary_operation(lhs, "*", rhs, span);
  if (!rhs.is_number()) return undefined_number_operation(lhs, "*", rhs, span);
  return SassValue(multiply_numbers(lhs.as_number(), rhs.as_number()));
}

// Two numbers are divided, and most other pairs are joined as text around "/". The colour test
// looks at the left side only: a colour divided by a number is an error, while a number divided by
// a colour becomes text.
Result<SassValue> divide_values(const SassValue& lhs, const SassValue& rhs, StyleMode style, SourceSpan span) {
  if (lhs.is_number() && rhs.is_number()) return SassValue(divide_numbers(lhs.as_number(), rhs.as_number()));
  if (lhs.kind() == SassValue::Kind::Color && (rhs.is_number() || rhs.kind() == SassValue::Kind::Color)) {
    return undefined_binary_operation(lhs, "/", rhs, span);
  }
  OperatorText text(style, span);
  TOVIN_TRY(text.value(lhs));
  text.text("/");
  TOVIN_TRY(text.value(rhs));
  return text.take_unquoted();
}

Result<SassValue> modulo_values(const SassValue& lhs, const SassValue& rhs, SourceSpan span) {
  if (!lhs.is_number() || !rhs.is_number()) return undefined_binary_operation(lhs, "%", rhs, span);
  // Unlike multiplying and dividing, the modulo of two numbers can fail, so its error is passed
  // on.
  return SassValue(TOVIN_TRY(modulo_numbers(lhs.as_number(), rhs.as_number(), span)));
}

// The switch returns for each operator it lists. Only Div uses allows_slash, and style matters
// only where operands may be joined as text.
Result<SassValue> apply_binary_op(const SassValue& lhs, BinaryOp op, const SassValue& rhs, bool allows_slash,
                                  StyleMode style, SourceSpan span) {
  switch (op) {
    case BinaryOp::SingleEq:
      return bin_op_single_equals(lhs, rhs, style, span);
    case BinaryOp::Equal:
      return SassValue::boolean(lhs.equals(rhs));
    case BinaryOp::NotEqual:
      return SassValue::boolean(lhs.not_equals(rhs));
    case BinaryOp::GreaterThan:
    case BinaryOp::GreaterThanEqual:
    case BinaryOp::LessThan:
    case BinaryOp::LessThanEqual:
      return compare_values(lhs, rhs, span, op);
    case BinaryOp::Plus:
      return add_values(lhs, rhs, style, span);
    case BinaryOp::Minus:
      return subtract_values(lhs, rhs, style, span);
    case BinaryOp::Mul:
      return multiply_values(lhs, rhs, span);
    case BinaryOp::Div:
      return bin_op_slash(lhs, rhs, allows_slash, style, span);
    case BinaryOp::Rem:
      return modulo_values(lhs, rhs, span);
    // The visitor stops early for these; on two evaluated operands they still mean the same.
    case BinaryOp::And:
      // The result is one of the operands and not a boolean: `0 and a` gives a, `null and a` gives
      // null, and `null or a` gives a.
      return bin_op_is_truthy(lhs) ? rhs : lhs;
    case BinaryOp::Or:
      return bin_op_is_truthy(lhs) ? lhs : rhs;
  }
  return SassValue::null();
}

Result<SassValue> apply_unary_op(UnaryOp op, const SassValue& operand, StyleMode style, SourceSpan span) {
  switch (op) {
    case UnaryOp::Plus:
      // The operand is returned as it is, so a slash pair it carries is kept.
      if (operand.is_number()) return operand;
      if (operand.kind() == SassValue::Kind::Calculation) return undefined_unary_operation("+", operand, span);
      return bin_op_prefixed_css("+", operand, style, span);
    case UnaryOp::Neg: {
      // Calculations are refused before the text rule below, which would otherwise join the sign
      // to them.
      if (operand.kind() == SassValue::Kind::Calculation) return undefined_unary_operation("-", operand, span);
      if (!operand.is_number()) return bin_op_prefixed_css("-", operand, style, span);
      // A computed number: the slash form would print the operands without the sign.
      const SassNumber& n = operand.as_number();
      // Built from value and unit alone: the negation of 6/2 is -3.
      return SassValue(SassNumber(-n.value(), n.unit));
    }
    case UnaryOp::Div:
      // This prefix has no arithmetic meaning, so even a number becomes text, and a calculation is
      // not refused as it is for the two signs.
      return bin_op_prefixed_css("/", operand, style, span);
    case UnaryOp::Not:
      return SassValue::boolean(!bin_op_is_truthy(operand));
  }
  return SassValue::null();
}

}  // namespace tovin
