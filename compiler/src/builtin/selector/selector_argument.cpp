/*
 * Reads Sass values as selectors in two steps: the value is first flattened to selector text, then
 * the selector parser reads that text. Strings skip the first step. The two take functions fetch
 * arguments from a call and hand each to the same parse step, so a bad value gives the same
 * message in either, apart from the parameter name.
 */
#include "builtin/selector/selector_argument.h"

#include <utility>

#include "error/sass_error.h"
#include "selector/selector_parser.h"
#include "serializer/serialize_value.h"
#include "value/argument_result.h"
#include "value/sass_value.h"

namespace tovin {
namespace {

// A list whose separator is still undecided counts as a space list; otherwise it would reach the
// comma test and be refused.
bool selector_is_space_list(const SassValue& value) {
  return value.is_list() &&
         (value.list_separator() == ListSeparator::Space || value.list_separator() == ListSeparator::Undecided);
}

// Appends the strings of a non-empty space list joined by spaces; false when it holds anything else.
bool selector_append_compound_text(const SassValue& list, std::string& out) {
  const std::vector<SassValue>& elems = list.list_elems();
  // Without this an empty list would pass as empty selector text.
  if (elems.empty()) return false;
  for (size_t i = 0; i < elems.size(); ++i) {
    // Text appended before the bad element stays in `out`, so a caller must drop it on false, as
    // both calls here do.
    if (!elems[i].is_string()) return false;
    if (i > 0) out += ' ';
    out += elems[i].string_text();
  }
  return true;
}

}  // namespace

std::optional<std::string> selector_text_from_value(const SassValue& value) {
  if (value.is_string()) return value.string_text();
  if (!value.is_list()) return std::nullopt;
  std::string text;
  // For example, the space list `".a" ".b"` becomes ".a .b".
  if (selector_is_space_list(value)) {
    if (!selector_append_compound_text(value, text)) return std::nullopt;
    return text;
  }
  if (value.list_separator() != ListSeparator::Comma) return std::nullopt;
  const std::vector<SassValue>& elems = value.list_elems();
  if (elems.empty()) return std::nullopt;
  for (size_t i = 0; i < elems.size(); ++i) {
    if (i > 0) text += ", ";
    // Only one level of nesting is read: `(".a" ".b", ".c")` becomes ".a .b, .c", while a comma
    // list inside the comma list gives none.
    const SassValue& elem = elems[i];
    if (elem.is_string()) {
      text += elem.string_text();
    } else if (!selector_is_space_list(elem) || !selector_append_compound_text(elem, text)) {
      return std::nullopt;
    }
  }
  return text;
}

Result<SelectorList> parse_selector_argument(const SassValue& value, std::string_view name, bool allows_parent,
                                             SourceSpan span) {
  // The common case, a string, is parsed where it lies.
  if (value.is_string()) {
    return parse_selector_from_string(value.string_text(), allows_parent, /*allows_placeholder=*/true, span);
  }
  std::optional<std::string> text = selector_text_from_value(value);
  if (!text) {
    std::string message = "$";
    message += name;
    message += ": ";
    message += TOVIN_TRY(inspect_value(value, span));
    message += " is not a valid selector: it must be a string,\n a list of strings, or a list of lists of strings.";
    return SassError::from_message(std::move(message), span);
  }
  return parse_selector_from_string(*text, allows_parent, /*allows_placeholder=*/true, span);
}

Result<SelectorList> take_selector_argument(ArgumentResult& arguments, size_t position, std::string_view name,
                                            bool allows_parent) {
  // The number of arguments isn't checked here; a function with a fixed parameter list calls
  // max_args itself first.
  SpannedValue arg = TOVIN_TRY(arguments.get_err(position, name));
  return parse_selector_argument(arg.value, name, allows_parent, arguments.span);
}

Result<std::vector<SelectorList>> take_selector_rest(ArgumentResult arguments, bool allows_parent) {
  // Copied out first, because `arguments` is moved from on the next line and the span is still
  // needed for errors.
  SourceSpan span = arguments.span;
  std::vector<SpannedValue> values = TOVIN_TRY(std::move(arguments).get_variadic());
  // selector_append and selector_nest take the first list without a check and rely on this
  // refusal.
  if (values.empty()) return SassError::from_text("$selectors: At least one selector must be passed.", span);
  std::vector<SelectorList> lists;
  lists.reserve(values.size());
  for (const SpannedValue& v : values) {
    // The first argument that fails ends the call, and the lists read so far are dropped.
    lists.push_back(TOVIN_TRY(parse_selector_argument(v.value, "selectors", allows_parent, span)));
  }
  return lists;
}

}  // namespace tovin
