#pragma once
// The evaluated arguments of a call, as built-in and host functions take them apart.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "error/result.h"
#include "source/source_span.h"
#include "value/arg_list.h"
#include "value/sass_value.h"
#include "value/taken_positions.h"
#include "value/value_enums.h"

namespace tovin {

// Named arguments in the order they were passed (a rest map's entries after the written ones).
using NamedArguments = KeywordMap;

// An argument taken by a built-in, with the span its errors point at (the argument list's).
struct SpannedValue {
  SassValue value;
  SourceSpan span;
};

// The evaluated arguments of one call, handed to the callable, which consumes them. Every value
// has lost its slash form. Built-ins take their parameters with the access operations below;
// names are given without "$" and read with underscores as hyphens.
class ArgumentResult {
 public:
  // "Only <n> argument(s) allowed, but <count> was/were passed." when positional plus named
  // arguments are more than `n`.
  Status max_args(size_t n) const;
  // By name, else by position; "Missing argument $<name>." when neither was passed. Inline for
  // the usual call, positional arguments only, so that a built-in's access folds into it.
  [[gnu::always_inline]] Result<SpannedValue> get_err(size_t position, std::string_view name) {
    if (named.empty() && position < positional.size()) {
      touched.insert(position);
      return SpannedValue{positional[position].take(), span};
    }
    return get_err_by_name(position, name);
  }
  std::optional<SpannedValue> get(size_t position, std::string_view name);
  // The `n` values of a call that passed exactly `n` arguments, all by position, to be read in
  // place; null for any other call, which the built-in then takes apart one by one.
  const SassValue* exactly_positional(size_t n) const {
    return named.empty() && positional.size() == n ? positional.data() : nullptr;
  }
  SassValue default_arg(size_t position, std::string_view name, SassValue fallback);
  // Removes the named argument.
  std::optional<SpannedValue> get_named(std::string_view name);
  // Takes the value out of its slot (leaving null) and marks the index as taken, also when it
  // is out of range.
  std::optional<SpannedValue> get_positional(size_t index);
  // The positional values not taken yet, in order; "No argument named $<name>." for the first
  // named argument left.
  Result<std::vector<SpannedValue>> get_variadic() &&;

  // "ArgumentResult { positional: [..], named: {..}, separator: .., span: .., touched: {..} }".
  void write_debug(std::string& out) const;

  std::vector<SassValue> positional;
  NamedArguments named;
  // A rest list's separator, kept only when a keyword rest came too; else Undecided.
  ListSeparator separator = ListSeparator::Undecided;
  // Where errors about these arguments point.
  SourceSpan span;
  // Positional indices already taken by the built-in argument helpers.
  TakenPositions touched;

 private:
  // get_err for a call with keywords, or with no argument at `position`.
  Result<SpannedValue> get_err_by_name(size_t position, std::string_view name);
};

// "At least one argument must be passed." when no argument at all was passed.
Status require_some_argument(const ArgumentResult& arguments);

}  // namespace tovin
