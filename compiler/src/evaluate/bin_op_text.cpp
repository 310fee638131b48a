/*
 * Builds the text of operator results and the messages of operator errors. An OperatorText gathers
 * pieces in one buffer: simple values are written directly, others by a serializer that borrows
 * the buffer. take_string checks the size and turns the buffer into a value, after which the
 * object is used up. The error builders use the same class in inspect mode, so that operands
 * without a CSS form can still be shown, and take the raw text for the message.
 */
#include "evaluate/bin_op_text.h"

#include "error/sass_error.h"
#include "serializer/serialize_value.h"
#include "serializer/serializer.h"
#include "unit/unit.h"
#include "utils/shortcuts.h"
#include "value/fuzzy_float.h"
#include "value/sass_value.h"

namespace tovin {

Status OperatorText::value(const SassValue& v) {
  // The shortcut knows only CSS text, so inspect mode must skip it: a null, for one, writes
  // nothing there.
  if (!inspect_ && shortcuts_on() && write_plain_css(v)) return ok_status();
  // The serializer appends to the text so far, which it holds for the call.
  Serializer serializer(default_compile_options(inspect_ ? StyleMode::Expanded : style_), nullptr, span_, inspect_);
  // Swapping hands over the earlier pieces without a copy. The second swap comes before the status
  // is returned, so the buffer is back in place after a failure too.
  serializer.buffer.swap(out_);
  Status written = serializer.write_value(v, span_);
  serializer.buffer.swap(out_);
  return written;
}

// Each test comes before the first append of its case, since `value` serializes the whole value
// after a false and would otherwise write part of it twice.
bool OperatorText::write_plain_css(const SassValue& v) {
  switch (v.kind()) {
    case SassValue::Kind::True:
      out_ += "true";
      return true;
    case SassValue::Kind::False:
      out_ += "false";
      return true;
    case SassValue::Kind::Null:
      return true;
    case SassValue::Kind::Dimension: {
      // Slash forms and complex units (no CSS form) are the serializer's.
      const SassNumber& n = v.as_number();
      if (n.as_slash || n.unit.tag() == Unit::Tag::Complex) return false;
      number(n.value());
      unit(n.unit);
      return true;
    }
    case SassValue::Kind::String:
      // Line feeds of unquoted text and every quoted text are rewritten by the serializer.
      if (v.string_quote() != QuoteKind::None || v.string_text().find('\n') != std::string::npos) return false;
      // Text past the budget is dropped here but still counts as written; take_string reports it.
      text(v.string_text());
      return true;
    default:
      return false;
  }
}

// Compressed output drops the leading zero: 0.5 is written as ".5", and as "0.5" in the expanded
// style.
void OperatorText::number(double x) { FuzzyFloat::write_text(out_, x, style_ == StyleMode::Compressed); }

void OperatorText::expanded_number(double x) { FuzzyFloat::write_text(out_, x, false); }

void OperatorText::unit(const Unit& u) {
  switch (u.tag()) {
    case Unit::Tag::None:
      return;
    case Unit::Tag::Unknown:
      out_ += u.unknown_name().as_str();
      return;
    case Unit::Tag::Complex:
      u.write_text(out_);
      return;
    default:
      out_ += unit_tag_text(u.tag());
      return;
  }
}

Result<SassValue> OperatorText::take_string(QuoteKind quote) {
  // The flag is tested first because a dropped piece is missing from the buffer, whose size may
  // then look acceptable. The size check after it covers pieces that bypass `text`, such as
  // numbers, units and serialized values.
  if (too_long_) return text_too_long(span_);
  TOVIN_TRY(check_text_size(out_.size(), span_));
  return SassValue::string(take(), quote);
}
Result<SassValue> OperatorText::take_unquoted() { return take_string(QuoteKind::None); }

namespace {

constexpr std::string_view kBinOpUndefinedOpen = "Undefined operation \"";
constexpr std::string_view kBinOpUndefinedClose = "\".";

// Ends a message whose opening and operands the caller has already written.
ErrorPtr bin_op_text_undefined(OperatorText& text, SourceSpan span) {
  text.text(kBinOpUndefinedClose);
  return SassError::from_message(text.take(), span);
}

}  // namespace

ErrorPtr undefined_binary_operation(const SassValue& lhs, std::string_view symbol, const SassValue& rhs,
                                    SourceSpan span) {
  OperatorText text(StyleMode::Expanded, span, true);
  text.text(kBinOpUndefinedOpen);
  // If an operand cannot be written, that error takes the place of the message.
  if (auto s = text.value(lhs); !s.ok()) return std::move(s).take_error();
  text.text(" ");
  text.text(symbol);
  text.text(" ");
  if (auto s = text.value(rhs); !s.ok()) return std::move(s).take_error();
  return bin_op_text_undefined(text, span);
}

// The left operand must be a number. It is written from its value and unit, so a slash pair plays
// no part: 6/2 appears as 3.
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

// Inspect mode is essential, because writing such a value as CSS is itself an error.
ErrorPtr invalid_css_value(const SassValue& v, SourceSpan span) {
  OperatorText text(StyleMode::Expanded, span, true);
  if (auto s = text.value(v); !s.ok()) return std::move(s).take_error();
  text.text(" isn't a valid CSS value.");
  return SassError::from_message(text.take(), span);
}

// The units appear in the order given. compare_numbers passes the right one first, so comparing
// 1px with 1s says "s and px".
ErrorPtr incompatible_units(const Unit& first, const Unit& second, SourceSpan span) {
  std::string message = "Incompatible units ";
  first.write_text(message);
  message += " and ";
  second.write_text(message);
  message += '.';
  return SassError::from_message(std::move(message), span);
}

}  // namespace tovin
