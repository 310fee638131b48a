#include "evaluate/argument_verify.h"

#include <string>
#include <vector>

#include "ast/arguments.h"
#include "error/sass_error.h"
#include "evaluate/argument_result.h"
#include "utils/shortcuts.h"

namespace tovin {

namespace {

// The check over any parameter list and any collection of passed names. `parameter(i)` gives
// the name of parameter i and whether it has a default; `named` is iterated for the names in
// the order they were passed and asked `has(name)`.
template <class ParameterAt, class NamedHas, class NamedEach>
Status verify_argument_list(size_t parameter_count, ParameterAt parameter, bool has_rest, size_t positional,
                            size_t named_count, NamedHas named_has, NamedEach named_each, SourceSpan span) {
  size_t names_used = 0;
  for (size_t i = 0; i < parameter_count; ++i) {
    const CheckedParameter declared = parameter(i);
    const bool by_name = named_has(declared.name);
    if (i < positional) {
      if (by_name) {
        return SassError::from_message(
            "Argument $" + std::string(declared.name.as_str()) + " was passed both by position and by name.", span);
      }
    } else if (by_name) {
      ++names_used;
    } else if (!declared.has_default) {
      return SassError::from_message("Missing argument $" + std::string(declared.name.as_str()) + ".", span);
    }
  }
  if (has_rest) return ok_status();

  if (positional > parameter_count) {
    const size_t d = parameter_count;
    std::string message = "Only " + std::to_string(d) + " ";
    if (named_count != 0) message += "positional ";
    message += d == 1 ? "argument" : "arguments";
    message += " allowed, but " + std::to_string(positional) + " ";
    message += positional == 1 ? "was" : "were";
    message += " passed.";
    return SassError::from_message(std::move(message), span);
  }

  if (names_used < named_count) {
    std::vector<Identifier> unknown;
    named_each([&](Identifier name) {
      bool declared = false;
      for (size_t i = 0; i < parameter_count && !declared; ++i) declared = parameter(i).name == name;
      if (!declared) unknown.push_back(name);
    });
    std::string message = unknown.size() == 1 ? "No argument named " : "No arguments named ";
    message += join_dollar_names(unknown);
    message += '.';
    return SassError::from_message(std::move(message), span);
  }
  return ok_status();
}

}  // namespace

std::string join_dollar_names(std::span<const Identifier> names) {
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += i + 1 == names.size() ? " or " : ", ";
    out += '$';
    out += names[i].as_str();
  }
  return out;
}

Status verify_arguments(std::span<const CheckedParameter> parameters, bool has_rest, size_t positional,
                        std::span<const std::pair<Identifier, AstExpr>> named, SourceSpan span) {
  return verify_argument_list(
      parameters.size(), [&](size_t i) { return parameters[i]; }, has_rest, positional, named.size(),
      [&](Identifier name) {
        for (const auto& [n, _] : named) {
          if (n == name) return true;
        }
        return false;
      },
      [&](auto&& visit) {
        for (const auto& [n, _] : named) visit(n);
      },
      span);
}

// Shortcut beside verify_argument_list: while shortcuts_on(), the usual call, every argument
// by position, is accepted when there are not too many and the parameters left over have
// defaults, which is when the full check passes it. Anything else, or anything with the switch
// off, takes the full check and its messages. Compared with the full check by
// compiler/tests/evaluate/evaluator_shortcuts_test.cpp and compiler/tests/differential/.
Status verify_arguments(const ArgumentDeclaration& declaration, size_t positional, const NamedArguments& named,
                        SourceSpan span) {
  if (shortcuts_on() && named.empty() && (declaration.rest || positional <= declaration.args.size())) {
    bool defaults_cover = true;
    for (size_t i = positional; i < declaration.args.size() && defaults_cover; ++i) {
      defaults_cover = declaration.args[i].default_.has_value();
    }
    if (defaults_cover) return ok_status();
  }
  return verify_argument_list(
      declaration.args.size(),
      [&](size_t i) {
        const Argument& argument = declaration.args[i];
        return CheckedParameter{argument.name, argument.default_.has_value()};
      },
      declaration.rest.has_value(), positional, named.size(),
      [&](Identifier name) { return named.find(name) != named.end(); },
      [&](auto&& visit) {
        for (const auto& entry : named) visit(entry.first);
      },
      span);
}

}  // namespace tovin
