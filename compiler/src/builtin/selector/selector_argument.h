#pragma once
// Selector arguments: a string, a list of strings or a comma list of such, read as selector text.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "error/result.h"
#include "selector/list.h"
#include "source/source_span.h"

namespace tovin {

class ArgumentResult;
class SassValue;

// The selector text a value stands for: a string's text; a space list of strings joined by
// spaces; a comma list of strings and space lists of strings joined by ", ". None for anything
// else (empty lists, slash lists, deeper nesting, other kinds). Brackets are ignored.
std::optional<std::string> selector_text_from_value(const SassValue& value);

// The value parsed as a selector list (placeholders allowed; "&" only with `allows_parent`).
// A value with no selector text fails with "$<name>: <inspected> is not a valid selector: ...";
// the parser's errors are passed on as they are.
Result<SelectorList> parse_selector_argument(const SassValue& value, std::string_view name, bool allows_parent,
                                             SourceSpan span);

// Takes the parameter (by name, else at `position`; "Missing argument" when absent) and parses it.
Result<SelectorList> take_selector_argument(ArgumentResult& arguments, size_t position, std::string_view name,
                                            bool allows_parent);

// Every positional argument parsed in order under the name "selectors"; "$selectors: At least
// one selector must be passed." when there is none.
Result<std::vector<SelectorList>> take_selector_rest(ArgumentResult arguments, bool allows_parent);

}  // namespace tovin
