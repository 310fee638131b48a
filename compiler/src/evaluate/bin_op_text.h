#pragma once
// Texts that operators build: concatenated results (css, num, unit pieces joined) and the
// messages of undefined operations. Everything is written into one serializer buffer, so a
// result costs one allocation whatever its pieces.
#include <string>
#include <string_view>

#include "error/result.h"
#include "options/style_mode.h"
#include "serializer/serializer.h"
#include "source/source_span.h"
#include "value/value_enums.h"

namespace tovin {

class SassValue;
class Unit;

class OperatorText {
 public:
  // In CSS mode `value` writes css(v) in `style`; in inspect mode it writes inspect(v).
  OperatorText(StyleMode style, SourceSpan span, bool inspect = false);

  // css(v) or inspect(v); a value without a CSS form is the serializer's error.
  Status value(const SassValue& v);
  void text(std::string_view t) { serializer_.write_text(t); }
  // num(n): the digits with the leading-zero rule of the output style.
  void number(double x);
  // xnum(n): the digits in the expanded form.
  void expanded_number(double x);
  // unit(n): the unit's own text (nothing for a unitless number).
  void unit(const Unit& u);
  // q(s): a double quote for a quoted string, nothing otherwise.
  void quote_mark(QuoteKind quote) {
    if (quote == QuoteKind::Quoted) serializer_.write_byte('"');
  }

  std::string take() { return serializer_.take_buffer(); }
  SassValue take_string(QuoteKind quote);
  SassValue take_unquoted();

 private:
  Serializer serializer_;
};

// Undefined operation "<lhs> <symbol> <rhs>". with both operands inspected.
ErrorPtr undefined_binary_operation(const SassValue& lhs, std::string_view symbol, const SassValue& rhs,
                                    SourceSpan span);
// The same with the left number written as xnum(l) unit(l).
ErrorPtr undefined_number_operation(const SassValue& lhs, std::string_view symbol, const SassValue& rhs,
                                    SourceSpan span);
// Undefined operation "<symbol><operand>". with the operand inspected.
ErrorPtr undefined_unary_operation(std::string_view symbol, const SassValue& operand, SourceSpan span);
// "<inspect> isn't a valid CSS value."
ErrorPtr invalid_css_value(const SassValue& v, SourceSpan span);
// "Incompatible units <first> and <second>."
ErrorPtr incompatible_units(const Unit& first, const Unit& second, SourceSpan span);

}  // namespace tovin
