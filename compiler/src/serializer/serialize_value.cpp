#include "serializer/serialize_value.h"

#include "serializer/serializer.h"
#include "unit/unit.h"
#include "utils/shortcuts.h"
#include "value/fuzzy_float.h"
#include "value/number.h"
#include "value/sass_value.h"
#include "value/value_budget.h"

namespace tovin {
namespace {

// The texts most interpolated values have: an unquoted text without line feeds, as it is, and
// a number with a simple unit. Written here without a serializer and its buffer; false for
// the rest.
//
// Shortcut: `serialize_value` tries this beside the general writer (`Serializer::write_value`),
// which writes the same text for these values, only while the switch is on; with it off, and
// for every other value, the serializer writes. Compared by
// compiler/tests/serializer/value_serializer_test.cpp and the differential test
// (compiler/tests/differential/).
bool write_plain_value(const SassValue& value, StyleMode style, std::string& out) {
  switch (value.kind()) {
    case SassValue::Kind::String: {
      if (value.string_quote() != QuoteKind::None) return false;
      const std::string& text = value.string_text();
      if (text.find('\n') != std::string::npos) return false;
      out = text;
      return true;
    }
    case SassValue::Kind::Dimension: {
      const SassNumber& number = value.as_number();
      if (number.as_slash || number.unit.tag() == Unit::Tag::Complex) return false;
      std::string_view unit;
      if (number.unit.tag() == Unit::Tag::Unknown) {
        unit = number.unit.unknown_name().as_str();
      } else if (number.unit.tag() != Unit::Tag::None) {
        unit = unit_tag_text(number.unit.tag());
      }
      char digits[FuzzyFloat::kMaxTextSize];
      char* end = FuzzyFloat::write_text(digits, number.num.value, style == StyleMode::Compressed);
      out.reserve(static_cast<size_t>(end - digits) + unit.size());
      out.append(digits, end);
      out += unit;
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

const CompileOptions& default_compile_options(StyleMode style) {
  static const CompileOptions expanded;
  static const CompileOptions compressed = [] {
    CompileOptions options;
    options.output_style = StyleMode::Compressed;
    return options;
  }();
  return style == StyleMode::Compressed ? compressed : expanded;
}

Result<std::string> serialize_value(const SassValue& value, SourceSpan span, StyleMode style) {
  if (std::string text; shortcuts_on() && write_plain_value(value, style, text)) {
    TOVIN_TRY(check_text_size(text.size(), span));
    return text;
  }
  Serializer serializer(default_compile_options(style), nullptr, span);
  TOVIN_TRY(serializer.write_value(value, span));
  // The text becomes a value itself: escapes can make it larger than the string it writes.
  TOVIN_TRY(check_text_size(serializer.buffer.size(), span));
  return serializer.take_buffer();
}

Result<std::string> inspect_value(const SassValue& value, SourceSpan span) {
  Serializer serializer(default_compile_options(StyleMode::Expanded), nullptr, span, true);
  TOVIN_TRY(serializer.write_value(value, span));
  TOVIN_TRY(check_text_size(serializer.buffer.size(), span));
  return serializer.take_buffer();
}

}  // namespace tovin
