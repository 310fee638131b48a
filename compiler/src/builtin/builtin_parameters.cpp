/*
 * Splits a row's parameter text at commas and sorts each trimmed item into a plain, defaulted or
 * rest parameter, giving up on the first malformed one.
 */
#include "builtin/builtin_parameters.h"

namespace tovin {

namespace {

std::string_view builtin_parameters_trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<BuiltinParameters> parse_builtin_parameters(std::string_view text) {
  BuiltinParameters out;
  text = builtin_parameters_trim(text);
  if (text.empty()) return out;
  while (true) {
    // The split comes before the default is read, so a default can't hold a comma: "$a: b, c"
    // fails at "c".
    const size_t comma = text.find(',');
    std::string_view item = builtin_parameters_trim(text.substr(0, comma));
    // A rest parameter ends the list.
    if (out.has_rest() || !item.starts_with('$')) return std::nullopt;
    item.remove_prefix(1);
    BuiltinParameter parameter;
    if (const size_t colon = item.find(':'); colon != std::string_view::npos) {
      parameter.default_text = builtin_parameters_trim(item.substr(colon + 1));
      parameter.has_default = true;
      if (parameter.default_text.empty()) return std::nullopt;
      item = builtin_parameters_trim(item.substr(0, colon));
    }
    // "$args..." arrives here as "args..." and leaves "args" as the rest name; a rest parameter
    // with a default is refused.
    if (item.ends_with("...")) {
      if (parameter.has_default) return std::nullopt;
      item.remove_suffix(3);
      if (item.empty()) return std::nullopt;
      out.rest = item;
    } else {
      if (item.empty()) return std::nullopt;
      parameter.name = item;
      out.parameters.push_back(parameter);
    }
    if (comma == std::string_view::npos) return out;
    // After a trailing comma the next item is empty and fails the "$" test.
    text = text.substr(comma + 1);
  }
}

}  // namespace tovin
