// Turning the arguments written at a call into values: positional, named, a rest argument
// spread by its kind, and a keyword rest map.
#include <string>
#include <utility>
#include <variant>

#include "ast/arguments.h"
#include "error/sass_error.h"
#include "evaluate/argument_result.h"
#include "evaluate/variable_in_scope.h"
#include "evaluate/visitor_state.h"
#include "evaluate/without_slash.h"
#include "serializer/serialize_value.h"
#include "value/arg_list.h"
#include "value/sass_map.h"

namespace tovin {

namespace {

// Adds a keyword map's entries to `named`, replacing arguments of the same name.
Status argument_eval_keyword_map_to_named(NamedArguments& named, const SassMap& map) {
  for (const MapEntry& entry : map.entries()) {
    if (!entry.key.is_string()) {
      return SassError::from_text("Variable keyword argument map must have string keys.", entry.key_span);
    }
    named.insert_or_assign(Identifier::from_text(entry.key.string_text()), without_slash(entry.value));
  }
  return ok_status();
}

}  // namespace

Status Visitor::evaluate_arguments(const ArgumentInvocation& invocation, SourceSpan span, ArgumentResult& result) {
  result.positional.reserve(invocation.positional.size());
  for (const AstExpr& expr : invocation.positional) {
    if (const SassValue* variable = variable_in_scope(expr)) {
      drop_slash(result.positional.emplace_back(*variable));
      continue;
    }
    // Moved from the result into its slot once (TOVIN_TRY would move it through a temporary).
    Result<SassValue> value = visit_expr(expr);
    if (!value.ok()) return std::move(value).take_error();
    drop_slash(result.positional.emplace_back(std::move(value.value())));
  }
  // In the order written, so that side effects and messages follow the source.
  for (const auto& [name, expr] : invocation.named) {
    result.named.insert_or_assign(name, without_slash(TOVIN_TRY(visit_expr(expr))));
  }
  if (!invocation.rest) {
    result.span = span;
    return ok_status();
  }

  result.span = invocation.span;
  ListSeparator rest_separator = ListSeparator::Undecided;
  SassValue rest = TOVIN_TRY(visit_expr(*invocation.rest));
  switch (rest.kind()) {
    case SassValue::Kind::List:
      for (const SassValue& elem : rest.list_elems()) result.positional.push_back(without_slash(elem));
      rest_separator = rest.list_separator();
      break;
    case SassValue::Kind::Map:
      TOVIN_TRY(argument_eval_keyword_map_to_named(result.named, rest.as_map()));
      break;
    case SassValue::Kind::ArgList: {
      const ArgList& list = rest.as_arg_list();
      // Passed on, the keywords count as read by the callable that received them.
      list.mark_keywords_accessed();
      for (const auto& [name, value] : list.keywords) result.named.insert_or_assign(name, without_slash(value));
      for (const SassValue& elem : list.elems) result.positional.push_back(without_slash(elem));
      rest_separator = list.separator;
      break;
    }
    case SassValue::Kind::True:
    case SassValue::Kind::False:
    case SassValue::Kind::Null:
    case SassValue::Kind::Dimension:
    case SassValue::Kind::Color:
    case SassValue::Kind::String:
    case SassValue::Kind::FunctionRef:
    case SassValue::Kind::Calculation:
      result.positional.push_back(without_slash(std::move(rest)));
      break;
  }
  if (!invocation.keyword_rest) return ok_status();

  SassValue keyword_rest = TOVIN_TRY(visit_expr(*invocation.keyword_rest));
  if (keyword_rest.kind() != SassValue::Kind::Map) {
    std::string message = "Variable keyword arguments must be a map (was ";
    message += TOVIN_TRY(inspect_value(keyword_rest, invocation.span));
    message += ").";
    return SassError::from_message(std::move(message), invocation.span);
  }
  TOVIN_TRY(argument_eval_keyword_map_to_named(result.named, keyword_rest.as_map()));
  result.separator = rest_separator;
  return ok_status();
}

ArgumentFrames& Visitor::argument_frames() { return memo_.argument_frames; }

namespace {

// Out of line: the usual case, written arguments, then only passes them on.
[[gnu::noinline]] Status take_evaluated_arguments(ArgumentResult& evaluated, ArgumentResult& out) {
  out = std::move(evaluated);
  return ok_status();
}

}  // namespace

Status Visitor::evaluate_maybe_arguments(CallArguments&& arguments, SourceSpan span, ArgumentResult& out) {
  if (const ArgumentInvocation* const* invocation = std::get_if<const ArgumentInvocation*>(&arguments.value)) {
    return evaluate_arguments(**invocation, span, out);
  }
  return take_evaluated_arguments(std::get<ArgumentResult>(arguments.value), out);
}

}  // namespace tovin
