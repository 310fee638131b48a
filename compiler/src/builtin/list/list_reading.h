#pragma once
// The ways the list functions read an argument as a list, and their separator argument.
#include <optional>
#include <vector>

#include "error/result.h"
#include "source/source_span.h"
#include "value/sass_value.h"
#include "value/value_enums.h"

namespace tovin {

struct ListReading {
  std::vector<SassValue> elems;
  ListSeparator separator = ListSeparator::Undecided;
  Brackets brackets = Brackets::None;
};

// A list as itself and an argument list as the list of its positional arguments (with its
// separator); anything else, a map too, as one element.
ListReading list_append_reading(SassValue value);
// As append, but a map gives its pairs, comma-separated.
ListReading list_join_reading(SassValue value);
// As join, but an argument list's elements are comma-separated.
ListReading list_set_nth_reading(SassValue value);

// The number of elements of the as-list reading, without building it.
size_t list_reading_length(const SassValue& value);

// The $separator argument: none for "auto", else the named separator; its type and text
// errors.
Result<std::optional<ListSeparator>> list_separator_argument(const SassValue& value, SourceSpan span);

}  // namespace tovin
