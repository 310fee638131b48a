#include "serializer/serialize_value.h"

#include "serializer/serializer.h"
#include "value/sass_value.h"
#include "value/value_budget.h"

namespace tovin {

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
