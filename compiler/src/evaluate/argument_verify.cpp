#include "evaluate/argument_verify.h"

#include <string>
#include <vector>

#include "error/sass_error.h"

namespace tovin {

namespace {

bool verify_named_has(std::span<const std::pair<Identifier, AstExpr>> named, Identifier name) {
  for (const auto& [n, _] : named) {
    if (n == name) return true;
  }
  return false;
}

// "$a", "$a or $b", "$a, $b or $c".
std::string verify_join_dollar_names(const std::vector<Identifier>& names) {
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += i + 1 == names.size() ? " or " : ", ";
    out += '$';
    out += names[i].as_str();
  }
  return out;
}

}  // namespace

Status verify_arguments(std::span<const ParameterSpec> parameters, bool has_rest, size_t positional,
                        std::span<const std::pair<Identifier, AstExpr>> named, SourceSpan span) {
  size_t names_used = 0;
  for (size_t i = 0; i < parameters.size(); ++i) {
    const ParameterSpec& parameter = parameters[i];
    const bool by_name = verify_named_has(named, parameter.name);
    if (i < positional) {
      if (by_name) {
        return SassError::from_message(
            "Argument $" + std::string(parameter.name.as_str()) + " was passed both by position and by name.", span);
      }
    } else if (by_name) {
      ++names_used;
    } else if (!parameter.has_default) {
      return SassError::from_message("Missing argument $" + std::string(parameter.name.as_str()) + ".", span);
    }
  }
  if (has_rest) return ok_status();

  if (positional > parameters.size()) {
    const size_t d = parameters.size();
    std::string message = "Only " + std::to_string(d) + " ";
    if (!named.empty()) message += "positional ";
    message += d == 1 ? "argument" : "arguments";
    message += " allowed, but " + std::to_string(positional) + " ";
    message += positional == 1 ? "was" : "were";
    message += " passed.";
    return SassError::from_message(std::move(message), span);
  }

  if (names_used < named.size()) {
    std::vector<Identifier> unknown;
    for (const auto& [name, _] : named) {
      bool declared = false;
      for (const ParameterSpec& parameter : parameters) declared = declared || parameter.name == name;
      if (!declared) unknown.push_back(name);
    }
    std::string message = unknown.size() == 1 ? "No argument named " : "No arguments named ";
    message += verify_join_dollar_names(unknown);
    message += '.';
    return SassError::from_message(std::move(message), span);
  }
  return ok_status();
}

}  // namespace tovin
