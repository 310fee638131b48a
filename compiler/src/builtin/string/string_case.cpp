// quote, unquote, length and the ASCII case changes.
#include <string>
#include <utility>

#include "builtin/argument_assert.h"
#include "builtin/string/string_characters.h"
#include "builtin/string/string_functions.h"
#include "value/argument_result.h"

namespace tovin {

namespace {

// Implements the string functions that need nothing but one string. Each gets it through
// string_case_take, which refuses extra arguments before it looks at the first, and returns at
// once with any error from there. What remains is the text with its quote kind, from which the
// result is built.
Result<StringArgument> string_case_take(ArgumentResult& arguments) {
  TOVIN_TRY(arguments.max_args(1));
  SpannedValue arg = TOVIN_TRY(arguments.get_err(0, "string"));
  return assert_string_argument(arg.value, "string", arguments.span);
}

}  // namespace

Result<SassValue> string_quote(ArgumentResult&& arguments, BuiltinContext&) {
  StringArgument s = TOVIN_TRY(string_case_take(arguments));
  return SassValue::quoted(std::move(s.text));
}

Result<SassValue> string_unquote(ArgumentResult&& arguments, BuiltinContext&) {
  StringArgument s = TOVIN_TRY(string_case_take(arguments));
  return SassValue::unquoted(std::move(s.text));
}

Result<SassValue> string_length(ArgumentResult&& arguments, BuiltinContext&) {
  StringArgument s = TOVIN_TRY(string_case_take(arguments));
  // Characters are counted, not bytes: "é" is two bytes in UTF-8 and gives 1.
  return SassValue::number(static_cast<double>(string_character_count(s.text)));
}

// Only ASCII letters change; bytes of multi-byte characters are never in A-Z or a-z.
Result<SassValue> string_to_lower_case(ArgumentResult&& arguments, BuiltinContext&) {
  StringArgument s = TOVIN_TRY(string_case_take(arguments));
  for (char& c : s.text) {
    // 'Q' - 'A' + 'a' is 'q'. One byte replaces one byte, so the text can be edited in place.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  // The argument's own quote kind is passed on, unlike in string_quote and string_unquote, which
  // set it.
  return SassValue::string(std::move(s.text), s.quote);
}

Result<SassValue> string_to_upper_case(ArgumentResult&& arguments, BuiltinContext&) {
  StringArgument s = TOVIN_TRY(string_case_take(arguments));
  for (char& c : s.text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return SassValue::string(std::move(s.text), s.quote);
}

}  // namespace tovin
