#pragma once
// The parameter list of a built-in, read from the text of its table row.
#include <optional>
#include <string_view>
#include <vector>

namespace tovin {

struct BuiltinParameter {
  // Without "$".
  std::string_view name;
  // The default as written ("auto", "50%"); empty when the parameter has none.
  std::string_view default_text;
  bool has_default = false;
};

struct BuiltinParameters {
  std::vector<BuiltinParameter> parameters;
  // The rest parameter's name without "$" and "..."; empty when there is none.
  std::string_view rest;

  bool has_rest() const { return !rest.empty(); }
};

// "$list1, $list2, $separator: auto, $args..." read into parameters; none for a text that is
// not such a list (a name without "$", a rest parameter before the last place, an empty
// name). The names are views of `text`; nothing is interned.
std::optional<BuiltinParameters> parse_builtin_parameters(std::string_view text);

}  // namespace tovin
