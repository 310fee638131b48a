// The functions that read one list: length, separator, is-bracketed, index, nth and set-nth.
#include <cmath>
#include <string>
#include <utility>

#include "builtin/argument_assert.h"
#include "builtin/list/list_functions.h"
#include "builtin/list/list_reading.h"
#include "error/sass_error.h"
#include "value/arg_list.h"
#include "value/argument_result.h"
#include "value/fuzzy_float.h"

namespace tovin {

namespace {

ErrorPtr list_access_zero_index(SourceSpan span) {
  return SassError::from_text("$n: List index may not be 0.", span);
}

// Takes the number as it was before rounding, so the message shows the value and unit that were
// passed, not the integer made from them.
ErrorPtr list_access_invalid_index(const SassNumber& n, size_t length, SourceSpan span) {
  std::string message = "$n: Invalid index ";
  message += FuzzyFloat::to_expanded_text(n.value());
  n.unit.write_text(message);
  message += " for a list with ";
  message += std::to_string(length);
  message += " elements.";
  return SassError::from_message(std::move(message), span);
}

// Works on the unrounded number, so no conversion to an integer is needed first. For 4 elements,
// -4 passes and 4.2 does not; for an empty list every number but 0 is out of range.
bool list_access_out_of_range(const SassNumber& n, size_t length) {
  return std::fabs(n.value()) > static_cast<double>(length);
}

// The rounded index can still be 0 or past the end for values just off a whole number.
bool list_access_index_fits(int64_t index, size_t length) {
  if (index == 0) return false;
  // Negated as unsigned, because the lowest int64_t has no positive counterpart and negating it as
  // signed would overflow.
  uint64_t magnitude = index > 0 ? static_cast<uint64_t>(index) : 0 - static_cast<uint64_t>(index);
  return magnitude <= length;
}

// The 0-based position of a checked 1-based index, negative counting from the end.
size_t list_access_position(int64_t index, size_t length) {
  // For 5 elements, 2 gives 1, -1 gives 4 and -5 gives 0. The index must have passed
  // list_access_index_fits, or the subtraction could wrap round.
  return index > 0 ? static_cast<size_t>(index - 1) : length - static_cast<size_t>(-index);
}

}  // namespace

Result<SassValue> list_length(ArgumentResult&& arguments, BuiltinContext&) {
  TOVIN_TRY(arguments.max_args(1));
  SpannedValue list = TOVIN_TRY(arguments.get_err(0, "list"));
  return SassValue::number(static_cast<double>(list_reading_length(list.value)));
}

Result<SassValue> list_separator(ArgumentResult&& arguments, BuiltinContext&) {
  TOVIN_TRY(arguments.max_args(1));
  SpannedValue list = TOVIN_TRY(arguments.get_err(0, "list"));
  switch (list.value.separator()) {
    case ListSeparator::Comma:
      return SassValue::unquoted("comma");
    case ListSeparator::Slash:
      return SassValue::unquoted("slash");
    case ListSeparator::Space:
    case ListSeparator::Undecided:
      break;
  }
  // An undecided separator is reported as space, the same choice list_build_settled makes for
  // append and join.
  return SassValue::unquoted("space");
}

Result<SassValue> list_is_bracketed(ArgumentResult&& arguments, BuiltinContext&) {
  TOVIN_TRY(arguments.max_args(1));
  SpannedValue list = TOVIN_TRY(arguments.get_err(0, "list"));
  // Brackets are asked for only when the value is a real list; maps, argument lists and single
  // values give false.
  return SassValue::boolean(list.value.is_list() && list.value.list_brackets() == Brackets::Bracketed);
}

Result<SassValue> list_index(ArgumentResult&& arguments, BuiltinContext&) {
  TOVIN_TRY(arguments.max_args(2));
  SpannedValue list = TOVIN_TRY(arguments.get_err(0, "list"));
  SpannedValue value = TOVIN_TRY(arguments.get_err(1, "value"));
  // Gives the first match, counted from 1 as nth expects: looking for a in (a b a) gives 1. No
  // match gives null, not an error.
  auto position_of = [&](const std::vector<SassValue>& elems) -> SassValue {
    for (size_t i = 0; i < elems.size(); ++i) {
      if (elems[i].equals(value.value)) return SassValue::number(static_cast<double>(i + 1));
    }
    return SassValue::null();
  };
  if (list.value.is_list()) return position_of(list.value.list_elems());
  if (list.value.kind() == SassValue::Kind::ArgList) return position_of(list.value.as_arg_list().elems);
  return position_of(list.value.as_list());
}

Result<SassValue> list_nth(ArgumentResult&& arguments, BuiltinContext&) {
  TOVIN_TRY(arguments.max_args(2));
  SourceSpan span = arguments.span;
  SpannedValue list = TOVIN_TRY(arguments.get_err(0, "list"));
  size_t length = list_reading_length(list.value);
  SpannedValue n_arg = TOVIN_TRY(arguments.get_err(1, "n"));
  SassNumber n = TOVIN_TRY(assert_number_argument(n_arg.value, "n", span));
  // Tested first so that 0 gets its own message; it is within any length, and the later checks
  // could only call it invalid.
  if (n.num.is_zero()) return list_access_zero_index(span);
  // Stands before the integer check, so 9.5 on a list of 3 is reported as an invalid index.
  // set-nth checks in the other order.
  if (list_access_out_of_range(n, length)) return list_access_invalid_index(n, length, span);
  int64_t index = TOVIN_TRY(assert_int_argument(n, "n", span));
  if (!list_access_index_fits(index, length)) return list_access_invalid_index(n, length, span);
  size_t position = list_access_position(index, length);
  switch (list.value.kind()) {
    case SassValue::Kind::List:
      return list.value.list_elems()[position];
    case SassValue::Kind::ArgList:
      return list.value.as_arg_list().elems[position];
    case SassValue::Kind::Map:
      return std::move(list.value.as_list()[position]);
    default:
      // Any other value counts as a list of one, so only position 0 gets here (index 1 or -1) and
      // the value itself is the answer.
      return std::move(list.value);
  }
}

Result<SassValue> list_set_nth(ArgumentResult&& arguments, BuiltinContext&) {
  TOVIN_TRY(arguments.max_args(3));
  SourceSpan span = arguments.span;
  SpannedValue list = TOVIN_TRY(arguments.get_err(0, "list"));
  // The elements are a copy, so the list passed in stays as it was. An argument list comes back as
  // a plain comma list, whatever its own separator.
  ListReading reading = list_set_nth_reading(std::move(list.value));
  size_t length = reading.elems.size();
  SpannedValue n_arg = TOVIN_TRY(arguments.get_err(1, "n"));
  SassNumber n = TOVIN_TRY(assert_number_argument(n_arg.value, "n", span));
  if (n.num.is_zero()) return list_access_zero_index(span);
  int64_t index = TOVIN_TRY(assert_int_argument(n, "n", span));
  if (list_access_out_of_range(n, length) || !list_access_index_fits(index, length)) {
    return list_access_invalid_index(n, length, span);
  }
  // Fetched last, so a bad index is reported before a missing value.
  SpannedValue value = TOVIN_TRY(arguments.get_err(2, "value"));
  reading.elems[list_access_position(index, length)] = std::move(value.value);
  return SassValue::list(std::move(reading.elems), reading.separator, reading.brackets);
}

}  // namespace tovin
