// index, insert and slice: character positions, 1-based, negative from the end, clamped.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "builtin/argument_assert.h"
#include "builtin/string/string_characters.h"
#include "builtin/string/string_functions.h"
#include "value/argument_result.h"
#include "value/fuzzy_float.h"
#include "value/value_budget.h"

namespace tovin {

namespace {

// Converts between Sass character positions and byte offsets, so that a cut or an insertion falls
// between whole UTF-8 characters. Arguments are checked before any text is changed, and the first
// failure is returned. string_insert and string_slice clamp a position to the text and then ask
// string_character_offset for its byte; string_index goes the other way, from a byte to a
// character number.
Result<StringArgument> string_positions_take_string(ArgumentResult& arguments, size_t position,
                                                    std::string_view name) {
  SpannedValue arg = TOVIN_TRY(arguments.get_err(position, name));
  return assert_string_argument(arg.value, name, arguments.span);
}

// A unitless whole number; the integer message carries no name here.
Result<int64_t> string_positions_slice_bound(const SassValue& value, std::string_view name, SourceSpan span) {
  SassNumber number = TOVIN_TRY(assert_number_argument(value, name, span));
  TOVIN_TRY(assert_no_units(number, name, span));
  return FuzzyFloat::assert_int(number.value(), span);
}

}  // namespace

Result<SassValue> string_index(ArgumentResult&& arguments, BuiltinContext&) {
  TOVIN_TRY(arguments.max_args(2));
  StringArgument s = TOVIN_TRY(string_positions_take_string(arguments, 0, "string"));
  StringArgument sub = TOVIN_TRY(string_positions_take_string(arguments, 1, "substring"));
  size_t byte = s.text.find(sub.text);
  if (byte == std::string::npos) return SassValue::null();
  // In "aéb", "b" is found at byte 3 with two characters before it, so the result is 3. An empty
  // substring is found at byte 0 and gives 1.
  return SassValue::number(static_cast<double>(string_character_count(std::string_view(s.text).substr(0, byte)) + 1));
}

Result<SassValue> string_insert(ArgumentResult&& arguments, BuiltinContext&) {
  TOVIN_TRY(arguments.max_args(3));
  SourceSpan span = arguments.span;
  StringArgument s = TOVIN_TRY(string_positions_take_string(arguments, 0, "string"));
  StringArgument insert = TOVIN_TRY(string_positions_take_string(arguments, 1, "insert"));
  SpannedValue index_arg = TOVIN_TRY(arguments.get_err(2, "index"));
  SassNumber index_number = TOVIN_TRY(assert_number_argument(index_arg.value, "index", span));
  TOVIN_TRY(assert_no_units(index_number, "index", span));
  int64_t index = TOVIN_TRY(assert_int_argument(index_number, "index", span));
  // The index has been checked by now, so a bad one is an error even for an empty string.
  if (s.text.empty()) return SassValue::string(std::move(insert.text), s.quote);
  // Checked before the insertion, so that a text over the limit is not built first.
  TOVIN_TRY(check_text_size(s.text.size() + insert.text.size(), span));

  int64_t length = static_cast<int64_t>(string_character_count(s.text));
  int64_t before;
  if (index > 0) {
    // The count of characters ahead of the insertion: index 1 gives 0, and an index past the end
    // appends.
    before = std::min(index - 1, length);
  } else if (index == 0) {
    before = 0;
  } else {
    // Negative positions count from after the last character: with length 3, -1 gives 3 and
    // appends, -4 gives 0, and lower ones stay at 0.
    before = std::max(length + index + 1, int64_t{0});
  }
  s.text.insert(string_character_offset(s.text, static_cast<size_t>(before)), insert.text);
  return SassValue::string(std::move(s.text), s.quote);
}

Result<SassValue> string_slice(ArgumentResult&& arguments, BuiltinContext&) {
  TOVIN_TRY(arguments.max_args(3));
  SourceSpan span = arguments.span;
  StringArgument s = TOVIN_TRY(string_positions_take_string(arguments, 0, "string"));
  int64_t length = static_cast<int64_t>(string_character_count(s.text));

  SpannedValue start_arg = TOVIN_TRY(arguments.get_err(1, "start-at"));
  int64_t start_at = TOVIN_TRY(string_positions_slice_bound(start_arg.value, "start-at", span));
  int64_t start;
  if (start_at == 0) {
    start = 1;
  } else if (start_at > 0) {
    // length + 1 marks a start past the end, which yields the empty string below.
    start = std::min(start_at, length + 1);
  } else {
    // With length 5, -2 gives 4; -9 gives -3, which becomes 1.
    start = length + 1 + start_at;
    if (start < 2) start = 1;
  }

  SassValue end_arg = arguments.default_arg(2, "end-at", SassValue::number(-1));
  int64_t end_at = TOVIN_TRY(string_positions_slice_bound(end_arg, "end-at", span));
  // The default of -1 gives length, so the slice runs through the last character.
  int64_t end = end_at < 0 ? length + 1 + end_at : end_at;
  end = std::clamp(end, int64_t{0}, length + 1);

  // start is at least 1, so an end of 0 always stops here, and below this line to is not less than
  // from.
  if (start > length || end < start) return SassValue::string(std::string(), s.quote);
  size_t from = string_character_offset(s.text, static_cast<size_t>(start - 1));
  // end is 1-based and inclusive, so used as a 0-based index it names the character after the
  // slice: 2 to 3 of "abcd" takes bytes 1 up to 3, "bc".
  size_t to = string_character_offset(s.text, static_cast<size_t>(end));
  return SassValue::string(s.text.substr(from, to - from), s.quote);
}

}  // namespace tovin
