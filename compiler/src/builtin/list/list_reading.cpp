#include "builtin/list/list_reading.h"

#include <utility>

#include "builtin/argument_assert.h"
#include "error/sass_error.h"
#include "utils/shortcuts.h"
#include "value/arg_list.h"
#include "value/sass_map.h"

namespace tovin {

namespace {

ListReading list_reading_single(SassValue value) {
  ListReading reading;
  reading.elems.push_back(std::move(value));
  return reading;
}

ListReading list_reading_of_list(const SassValue& value) {
  return ListReading{value.list_elems(), value.list_separator(), value.list_brackets()};
}

// An argument list is the list of its positional arguments, as everywhere else.
ListReading list_reading_of_arg_list(const SassValue& value) {
  const ArgList& args = value.as_arg_list();
  return ListReading{args.elems, args.separator, Brackets::None};
}

}  // namespace

// Shortcut: a list held by nothing else gives up its elements (`take_list_elems`), so that
// growing it in a loop is linear; it stands beside the general reading, a copy of the elements
// (`list_reading_of_list`). It applies while the switch is on and the argument is the list's only
// holder (the evaluator hands a variable's value over only then); otherwise the elements are
// copied. Either way the list read is the same. Compared by the differential test
// (compiler/tests/differential/) and compiler/tests/builtin/list_module_test.cpp.
ListReading list_append_reading(SassValue value) {
  if (value.is_list()) {
    if (!shortcuts_on()) return list_reading_of_list(value);
    ListSeparator separator = value.list_separator();
    Brackets brackets = value.list_brackets();
    return ListReading{std::move(value).take_list_elems(), separator, brackets};
  }
  if (value.kind() == SassValue::Kind::ArgList) return list_reading_of_arg_list(value);
  return list_reading_single(std::move(value));
}

ListReading list_join_reading(SassValue value) {
  if (value.is_list()) return list_reading_of_list(value);
  if (value.kind() == SassValue::Kind::Map) return ListReading{value.as_list(), ListSeparator::Comma, Brackets::None};
  if (value.kind() == SassValue::Kind::ArgList) return list_reading_of_arg_list(value);
  return list_reading_single(std::move(value));
}

ListReading list_set_nth_reading(SassValue value) {
  if (value.kind() == SassValue::Kind::ArgList) {
    return ListReading{value.as_arg_list().elems, ListSeparator::Comma, Brackets::None};
  }
  return list_join_reading(std::move(value));
}

size_t list_reading_length(const SassValue& value) {
  switch (value.kind()) {
    case SassValue::Kind::List:
      return value.list_elems().size();
    case SassValue::Kind::Map:
      return value.as_map().size();
    case SassValue::Kind::ArgList:
      return value.as_arg_list().elems.size();
    default:
      return 1;
  }
}

Result<std::optional<ListSeparator>> list_separator_argument(const SassValue& value, SourceSpan span) {
  StringArgument text = TOVIN_TRY(assert_string_argument(value, "separator", span));
  if (text.text == "auto") return std::optional<ListSeparator>();
  if (text.text == "comma") return std::optional<ListSeparator>(ListSeparator::Comma);
  if (text.text == "space") return std::optional<ListSeparator>(ListSeparator::Space);
  if (text.text == "slash") return std::optional<ListSeparator>(ListSeparator::Slash);
  return SassError::from_text("$separator: Must be \"space\", \"comma\", \"slash\", or \"auto\".", span);
}

}  // namespace tovin
