// `+` and `-`: number arithmetic between numbers, and otherwise the texts of the operands
// joined into a string.
#include "evaluate/bin_op.h"
#include "evaluate/bin_op_text.h"
#include "evaluate/number_arithmetic.h"

namespace tovin {

namespace {

using BinOpKind = SassValue::Kind;

// num(l) unit(l) of the left number, then the rest written by the caller.
void bin_op_write_number(OperatorText& text, const SassValue& number) {
  text.number(number.as_number().value());
  text.unit(number.as_number().unit);
}

// css(l) text(r) with the quote of the right string.
Result<SassValue> bin_op_css_then_text(const SassValue& lhs, const SassValue& rhs, StyleMode style,
                                       SourceSpan span) {
  OperatorText text(style, span);
  TOVIN_TRY(text.value(lhs));
  text.text(rhs.string_text());
  return text.take_string(rhs.string_quote());
}

// css(l) <middle> css(r), unquoted.
Result<SassValue> bin_op_css_pair(const SassValue& lhs, std::string_view middle, const SassValue& rhs,
                                  StyleMode style, SourceSpan span) {
  OperatorText text(style, span);
  TOVIN_TRY(text.value(lhs));
  text.text(middle);
  TOVIN_TRY(text.value(rhs));
  return text.take_unquoted();
}

// A number and anything with `+` (`minus` false) or `-`: the arithmetic of two numbers, else
// num(l) unit(l), the sign for `-`, and the right operand: null as nothing, after `+` a
// string's text keeping its quote, otherwise its CSS.
Result<SassValue> bin_op_number_plus_or_minus(const SassValue& lhs, bool minus, const SassValue& rhs, StyleMode style,
                                              SourceSpan span) {
  const std::string_view sign = minus ? "-" : "+";
  switch (rhs.kind()) {
    case BinOpKind::Dimension:
      return SassValue(TOVIN_TRY(minus ? subtract_numbers(lhs.as_number(), rhs.as_number(), span)
                                       : add_numbers(lhs.as_number(), rhs.as_number(), span)));
    case BinOpKind::Null:
    case BinOpKind::String:
    case BinOpKind::True:
    case BinOpKind::False:
    case BinOpKind::List:
    case BinOpKind::ArgList: {
      OperatorText text(style, span);
      bin_op_write_number(text, lhs);
      if (minus) {
        text.text(sign);
      } else if (rhs.is_string()) {
        text.text(rhs.string_text());
        return text.take_string(rhs.string_quote());
      }
      if (!rhs.is_null()) TOVIN_TRY(text.value(rhs));
      return text.take_unquoted();
    }
    case BinOpKind::Map:
    case BinOpKind::FunctionRef:
      return invalid_css_value(rhs, span);
    case BinOpKind::Color:
    case BinOpKind::Calculation:
      return undefined_number_operation(lhs, sign, rhs, span);
  }
  return undefined_number_operation(lhs, sign, rhs, span);
}

}  // namespace

Result<SassValue> add_values(const SassValue& lhs, const SassValue& rhs, StyleMode style, SourceSpan span) {
  switch (lhs.kind()) {
    case BinOpKind::Dimension:
      return bin_op_number_plus_or_minus(lhs, /*minus=*/false, rhs, style, span);
    case BinOpKind::Null: {
      if (rhs.is_null()) return SassValue::null();
      OperatorText text(style, span);
      TOVIN_TRY(text.value(rhs));
      return text.take_unquoted();
    }
    case BinOpKind::String: {
      if (rhs.is_string()) {
        // The common case of building names: two texts, no serializer.
        const std::string& a = lhs.string_text();
        const std::string& b = rhs.string_text();
        TOVIN_TRY(check_text_size(a.size() + b.size(), span));
        std::string joined;
        joined.reserve(a.size() + b.size());
        joined += a;
        joined += b;
        return SassValue::string(std::move(joined), lhs.string_quote());
      }
      OperatorText text(style, span);
      text.text(lhs.string_text());
      TOVIN_TRY(text.value(rhs));
      return text.take_string(lhs.string_quote());
    }
    case BinOpKind::True:
    case BinOpKind::False:
    case BinOpKind::List:
    case BinOpKind::ArgList:
      if (rhs.is_string()) return bin_op_css_then_text(lhs, rhs, style, span);
      return bin_op_css_pair(lhs, "", rhs, style, span);
    case BinOpKind::Color:
      if (rhs.is_null() || rhs.is_list() || rhs.is_string()) return bin_op_css_pair(lhs, "", rhs, style, span);
      return undefined_binary_operation(lhs, "+", rhs, span);
    case BinOpKind::Calculation:
      if (rhs.is_string()) return bin_op_css_then_text(lhs, rhs, style, span);
      return undefined_binary_operation(lhs, "+", rhs, span);
    case BinOpKind::Map:
    case BinOpKind::FunctionRef:
      return invalid_css_value(lhs, span);
  }
  return invalid_css_value(lhs, span);
}

Result<SassValue> subtract_values(const SassValue& lhs, const SassValue& rhs, StyleMode style, SourceSpan span) {
  switch (lhs.kind()) {
    case BinOpKind::Dimension:
      return bin_op_number_plus_or_minus(lhs, /*minus=*/true, rhs, style, span);
    case BinOpKind::Null: {
      OperatorText text(style, span);
      text.text("-");
      TOVIN_TRY(text.value(rhs));
      return text.take_unquoted();
    }
    case BinOpKind::Color:
      if (rhs.is_number() || rhs.kind() == BinOpKind::Color) return undefined_binary_operation(lhs, "-", rhs, span);
      return bin_op_css_pair(lhs, "-", rhs, style, span);
    case BinOpKind::String:
      return bin_op_css_pair(lhs, "-", rhs, style, span);
    case BinOpKind::Calculation:
      return undefined_binary_operation(lhs, "-", rhs, span);
    case BinOpKind::True:
    case BinOpKind::False:
    case BinOpKind::List:
    case BinOpKind::Map:
    case BinOpKind::ArgList:
    case BinOpKind::FunctionRef:
      break;
  }
  // css(l) fails for a map or a function reference, and that error is the result.
  OperatorText text(style, span);
  TOVIN_TRY(text.value(lhs));
  text.text("-");
  if (rhs.is_string()) {
    text.quote_mark(rhs.string_quote());
    text.text(rhs.string_text());
    text.quote_mark(rhs.string_quote());
  } else {
    TOVIN_TRY(text.value(rhs));
  }
  return text.take_unquoted();
}

}  // namespace tovin
