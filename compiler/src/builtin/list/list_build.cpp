// The functions that build a new list: append, join, zip and slash.
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "builtin/list/list_functions.h"
#include "builtin/list/list_reading.h"
#include "error/sass_error.h"
#include "value/arg_list.h"
#include "value/argument_result.h"
#include "value/value_budget.h"

namespace tovin {

namespace {

// Used when a result needs a definite separator and none was asked for; comma and slash pass
// through unchanged.
ListSeparator list_build_settled(ListSeparator sep) {
  return sep == ListSeparator::Undecided ? ListSeparator::Space : sep;
}

// The elements of the as-list reading, moved out where the value allows.
std::vector<SassValue> list_build_elements(SassValue value) {
  if (value.is_list()) return value.list_elems();
  if (value.kind() == SassValue::Kind::ArgList) return value.as_arg_list().elems;
  if (value.kind() == SassValue::Kind::Map) return value.as_list();
  std::vector<SassValue> single;
  single.push_back(std::move(value));
  return single;
}

}  // namespace

Result<SassValue> list_append(ArgumentResult&& arguments, BuiltinContext&) {
  TOVIN_TRY(arguments.max_args(3));
  SourceSpan span = arguments.span;
  SpannedValue list = TOVIN_TRY(arguments.get_err(0, "list"));
  // This reading keeps a map whole as a single element, so appending to a map gives a list of two:
  // the map and the new value. join, in contrast, spreads a map into its elements.
  ListReading reading = list_append_reading(std::move(list.value));
  SpannedValue val = TOVIN_TRY(arguments.get_err(1, "val"));
  SassValue separator_arg = arguments.default_arg(2, "separator", SassValue::unquoted("auto"));
  std::optional<ListSeparator> separator = TOVIN_TRY(list_separator_argument(separator_arg, span));
  // Checked before the element goes in, so a list that would be too long ends in an error, not in
  // growth.
  TOVIN_TRY(check_element_count(reading.elems.size() + 1, span));
  reading.elems.push_back(std::move(val.value));
  return SassValue::list(std::move(reading.elems), separator.value_or(list_build_settled(reading.separator)),
                         reading.brackets);
}

Result<SassValue> list_join(ArgumentResult&& arguments, BuiltinContext&) {
  TOVIN_TRY(arguments.max_args(4));
  SourceSpan span = arguments.span;
  SpannedValue list1 = TOVIN_TRY(arguments.get_err(0, "list1"));
  ListReading first = list_join_reading(std::move(list1.value));
  SpannedValue list2 = TOVIN_TRY(arguments.get_err(1, "list2"));
  ListReading second = list_join_reading(std::move(list2.value));
  SassValue separator_arg = arguments.default_arg(2, "separator", SassValue::unquoted("auto"));
  std::optional<ListSeparator> separator = TOVIN_TRY(list_separator_argument(separator_arg, span));
  SassValue bracketed = arguments.default_arg(3, "bracketed", SassValue::unquoted("auto"));

  // An explicit separator wins, then the first list's if it is decided, then the second's.
  // Undecided joined with comma gives comma; two undecided lists give space.
  ListSeparator result_separator = separator.value_or(
      first.separator != ListSeparator::Undecided ? first.separator : list_build_settled(second.separator));
  Brackets brackets;
  if (bracketed.is_string()) {
    // Any string but auto asks for brackets, so even a quoted "false" does.
    brackets = bracketed.string_text() == "auto" ? first.brackets : Brackets::Bracketed;
  } else {
    // Only false and null turn brackets off; 0 turns them on.
    bool truthy = bracketed.kind() != SassValue::Kind::False && !bracketed.is_null();
    brackets = truthy ? Brackets::Bracketed : Brackets::None;
  }
  TOVIN_TRY(check_element_count(first.elems.size() + second.elems.size(), span));
  first.elems.reserve(first.elems.size() + second.elems.size());
  for (SassValue& v : second.elems) first.elems.push_back(std::move(v));
  return SassValue::list(std::move(first.elems), result_separator, brackets);
}

Result<SassValue> list_zip(ArgumentResult&& arguments, BuiltinContext&) {
  std::vector<SpannedValue> values = TOVIN_TRY(std::move(arguments).get_variadic());
  std::vector<std::vector<SassValue>> lists;
  lists.reserve(values.size());
  // The loop lowers SIZE_MAX to the smallest length. With no arguments it never runs, so 0 is
  // needed here to keep the reserve below from asking for SIZE_MAX rows.
  size_t shortest = values.empty() ? 0 : SIZE_MAX;
  for (SpannedValue& v : values) {
    // A single value becomes a list of one, which limits the whole result to one row.
    lists.push_back(list_build_elements(std::move(v.value)));
    shortest = std::min(shortest, lists.back().size());
  }
  std::vector<SassValue> rows;
  rows.reserve(shortest);
  // Stops at the shortest list: (1 2 3) with (a b) gives the rows (1 a) and (2 b), and 3 is
  // dropped.
  for (size_t j = 0; j < shortest; ++j) {
    std::vector<SassValue> row;
    row.reserve(lists.size());
    for (std::vector<SassValue>& list : lists) row.push_back(std::move(list[j]));
    rows.push_back(SassValue::list(std::move(row), ListSeparator::Space));
  }
  return SassValue::list(std::move(rows), ListSeparator::Comma);
}

Result<SassValue> list_slash(ArgumentResult&& arguments, BuiltinContext&) {
  TOVIN_TRY(require_some_argument(arguments));
  // Read before get_variadic consumes the arguments, since the length error at the end still needs
  // it.
  SourceSpan span = arguments.span;
  std::vector<SassValue> elems;
  // A lone argument is taken apart, so (1 2 3) gives three elements; with several arguments each
  // is one element, and a list among them stays nested. Named arguments are counted too, so
  // $elements passed by name also lands here.
  if (arguments.positional.size() + arguments.named.size() == 1) {
    SpannedValue only = TOVIN_TRY(arguments.get_err(0, "elements"));
    elems = list_build_elements(std::move(only.value));
  } else {
    std::vector<SpannedValue> values = TOVIN_TRY(std::move(arguments).get_variadic());
    elems.reserve(values.size());
    for (SpannedValue& v : values) elems.push_back(std::move(v.value));
  }
  // Covers both paths: a lone single value or a list shorter than two fails here.
  if (elems.size() < 2) return SassError::from_text("At least two elements are required.", span);
  return SassValue::list(std::move(elems), ListSeparator::Slash);
}

}  // namespace tovin
