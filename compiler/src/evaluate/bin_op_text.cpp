#include "evaluate/bin_op_text.h"

#include "error/sass_error.h"
#include "serializer/serialize_value.h"
#include "unit/unit.h"
#include "value/fuzzy_float.h"
#include "value/sass_value.h"

namespace tovin {

OperatorText::OperatorText(StyleMode style, SourceSpan span, bool inspect)
    : serializer_(default_compile_options(inspect ? StyleMode::Expanded : style), nullptr, span, inspect) {}

Status OperatorText::value(const SassValue& v) { return serializer_.write_value(v, serializer_.span); }

void OperatorText::number(double x) { serializer_.write_number_text(x); }

void OperatorText::expanded_number(double x) {
  char* tail = serializer_.buffer.reserve_tail(FuzzyFloat::kMaxTextSize);
  serializer_.buffer.commit(FuzzyFloat::write_text(tail, x, false));
}

void OperatorText::unit(const Unit& u) {
  switch (u.tag()) {
    case Unit::Tag::None:
      return;
    case Unit::Tag::Unknown:
      serializer_.write_text(u.unknown_name().as_str());
      return;
    case Unit::Tag::Complex:
      (void)serializer_.write_formatted([&](std::string& out) { u.write_text(out); });
      return;
    default:
      serializer_.write_text(unit_tag_text(u.tag()));
      return;
  }
}

SassValue OperatorText::take_string(QuoteKind quote) { return SassValue::string(take(), quote); }
SassValue OperatorText::take_unquoted() { return take_string(QuoteKind::None); }

namespace {

constexpr std::string_view kBinOpUndefinedOpen = "Undefined operation \"";
constexpr std::string_view kBinOpUndefinedClose = "\".";

ErrorPtr bin_op_text_undefined(OperatorText& text, SourceSpan span) {
  text.text(kBinOpUndefinedClose);
  return SassError::from_message(text.take(), span);
}

}  // namespace

ErrorPtr undefined_binary_operation(const SassValue& lhs, std::string_view symbol, const SassValue& rhs,
                                    SourceSpan span) {
  OperatorText text(StyleMode::Expanded, span, true);
  text.text(kBinOpUndefinedOpen);
  if (auto s = text.value(lhs); !s.ok()) return std::move(s).take_error();
  text.text(" ");
  text.text(symbol);
  text.text(" ");
  if (auto s = text.value(rhs); !s.ok()) return std::move(s).take_error();
  return bin_op_text_undefined(text, span);
}

ErrorPtr undefined_number_operation(const SassValue& lhs, std::string_view symbol, const SassValue& rhs,
                                    SourceSpan span) {
  OperatorText text(StyleMode::Expanded, span, true);
  text.text(kBinOpUndefinedOpen);
  text.expanded_number(lhs.as_number().value());
  text.unit(lhs.as_number().unit);
  text.text(" ");
  text.text(symbol);
  text.text(" ");
  if (auto s = text.value(rhs); !s.ok()) return std::move(s).take_error();
  return bin_op_text_undefined(text, span);
}

ErrorPtr undefined_unary_operation(std::string_view symbol, const SassValue& operand, SourceSpan span) {
  OperatorText text(StyleMode::Expanded, span, true);
  text.text(kBinOpUndefinedOpen);
  text.text(symbol);
  if (auto s = text.value(operand); !s.ok()) return std::move(s).take_error();
  return bin_op_text_undefined(text, span);
}

ErrorPtr invalid_css_value(const SassValue& v, SourceSpan span) {
  OperatorText text(StyleMode::Expanded, span, true);
  if (auto s = text.value(v); !s.ok()) return std::move(s).take_error();
  text.text(" isn't a valid CSS value.");
  return SassError::from_message(text.take(), span);
}

ErrorPtr incompatible_units(const Unit& first, const Unit& second, SourceSpan span) {
  std::string message = "Incompatible units ";
  first.write_text(message);
  message += " and ";
  second.write_text(message);
  message += '.';
  return SassError::from_message(std::move(message), span);
}

}  // namespace tovin
