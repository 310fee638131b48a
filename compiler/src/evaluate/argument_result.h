#pragma once
#include <cstddef>
#include <set>
#include <variant>
#include <vector>

#include "source/source_span.h"
#include "value/arg_list.h"
#include "value/sass_value.h"
#include "value/value_enums.h"

namespace tovin {

struct ArgumentInvocation;

// Named arguments in the order they were passed (a rest map's entries after the written ones).
using NamedArguments = KeywordMap;

// The evaluated arguments of one call, handed to the callable, which consumes them. Every value
// has lost its slash form.
class ArgumentResult {
 public:
  std::vector<SassValue> positional;
  NamedArguments named;
  // A rest list's separator, kept only when a keyword rest came too; else Undecided.
  ListSeparator separator = ListSeparator::Undecided;
  // Where errors about these arguments point.
  SourceSpan span;
  // Positional indices already taken by the built-in argument helpers.
  std::set<size_t> touched;
};

// What a caller hands over: arguments still to be evaluated (in the syntax tree, which the
// caller keeps alive), or already evaluated ones.
struct CallArguments {
  std::variant<const ArgumentInvocation*, ArgumentResult> value;
};

}  // namespace tovin
