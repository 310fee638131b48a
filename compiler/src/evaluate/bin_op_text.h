#pragma once
// Texts that operators build: concatenated results (css, num, unit pieces joined) and the
// messages of undefined operations. The pieces go into one string of the result's size; the
// serializer is reached only for values whose text needs it.
#include <string>
#include <string_view>

#include "error/result.h"
#include "options/style_mode.h"
#include "source/source_span.h"
#include "value/value_budget.h"
#include "value/value_enums.h"

namespace tovin {

class SassValue;
class Unit;

class OperatorText {
 public:
  // In CSS mode `value` writes css(v) in `style`; in inspect mode it writes inspect(v).
  OperatorText(StyleMode style, SourceSpan span, bool inspect = false)
      : style_(style), span_(span), inspect_(inspect) {}

  // css(v) or inspect(v); a value without a CSS form is the serializer's error.
  Status value(const SassValue& v);
  // Text past the value budget is not appended: the result is then the budget's error.
  void text(std::string_view t) {
    if (out_.size() + t.size() > kMaxValueTextBytes) [[unlikely]]
      too_long_ = true;
    else
      out_ += t;
  }
  // num(n): the digits with the leading-zero rule of the output style.
  void number(double x);
  // xnum(n): the digits in the expanded form.
  void expanded_number(double x);
  // unit(n): the unit's own text (nothing for a unitless number).
  void unit(const Unit& u);
  // q(s): a double quote for a quoted string, nothing otherwise.
  void quote_mark(QuoteKind quote) {
    if (quote == QuoteKind::Quoted) out_ += '"';
  }

  std::string take() { return std::move(out_); }
  // The text as a string; "Value too large: ..." at the span past the value budget.
  Result<SassValue> take_string(QuoteKind quote);
  Result<SassValue> take_unquoted();

 private:
  // Shortcut beside the serializer (Serializer::write_value): writes the CSS text of the values
  // most often joined (booleans, null, plain numbers and unquoted one-line strings) as the
  // serializer would; false, having written nothing, for every other value, which `value` then
  // serializes. Used only while shortcuts_on(). Compared with the serializer by
  // compiler/tests/evaluate/evaluator_shortcuts_test.cpp and compiler/tests/differential/.
  bool write_plain_css(const SassValue& v);

  std::string out_;
  StyleMode style_;
  SourceSpan span_;
  bool inspect_;
  bool too_long_ = false;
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
