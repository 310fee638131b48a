// Calls of functions: which callable a call reaches, user-defined functions and their
// declarations, built-ins, and names that no function has, which are written back as CSS.
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "ast/arguments.h"
#include "ast/expr_records.h"
#include "ast/stmt_records.h"
#include "ast/stylesheet.h"
#include "error/sass_error.h"
#include "evaluate/argument_frames.h"
#include "evaluate/argument_result.h"
#include "evaluate/builtin_context.h"
#include "evaluate/visitor.h"
#include "evaluate/nested_run.h"
#include "evaluate/visitor_state.h"
#include "evaluate/without_slash.h"
#include "options/compile_options.h"
#include "source/source_map.h"
#include "value/function.h"
#include "value/value_budget.h"

namespace tovin {

namespace {

Result<SassValue> function_call_builtin(Visitor& visitor, const Builtin& builtin, CallArguments&& arguments,
                                        SourceSpan span) {
  // Handed to the function from where they were evaluated, without a move on the way.
  ArgumentFrames::Lease evaluated(visitor.argument_frames());
  TOVIN_TRY(visitor.evaluate_maybe_arguments(std::move(arguments), span, *evaluated));
  EvaluatorBuiltinContext context(visitor);
  Result<SassValue> result = builtin.fn(std::move(*evaluated), context);
  // The value stays in the result it came in.
  if (result.ok()) drop_slash(result.value());
  return result;
}

ErrorPtr function_call_plain_keywords_error(SourceSpan span) {
  return SassError::from_text("Plain CSS functions don't support keyword arguments.", span);
}

// The body of a user-defined function up to its first @return.
Result<StmtOutcome> function_call_run_body(Visitor& visitor, const AstFunctionDecl& decl, SourceSpan span) {
  for (const AstStmt& stmt : decl.body) {
    StmtOutcome outcome = TOVIN_TRY(visitor.visit_stmt(stmt));
    if (outcome) return outcome;
  }
  return SassError::from_text("Function finished without @return.", span);
}

// A call of a name that no function has, written back as CSS text.
Result<SassValue> function_call_plain(Visitor& visitor, std::string_view name, const CallArguments& arguments,
                                      SourceSpan span) {
  std::string text(name);
  text += '(';
  bool first = true;
  auto append = [&](const SassValue& value) -> Status {
    if (!first) text += ", ";
    first = false;
    const std::string css = TOVIN_TRY(visitor.serialize(value, QuoteKind::Quoted, span));
    TOVIN_TRY(check_text_size(text.size() + css.size(), span));
    text += css;
    return ok_status();
  };
  if (const auto* invocation = std::get_if<const ArgumentInvocation*>(&arguments.value)) {
    const ArgumentInvocation& args = **invocation;
    for (const AstExpr& expr : args.positional) {
      SassValue value = TOVIN_TRY(visitor.visit_expr(expr));
      TOVIN_TRY(append(value));
    }
    if (!args.named.empty() || args.keyword_rest) return function_call_plain_keywords_error(span);
    if (args.rest) {
      SassValue value = TOVIN_TRY(visitor.visit_expr(*args.rest));
      TOVIN_TRY(append(value));
    }
  } else {
    const ArgumentResult& evaluated = std::get<ArgumentResult>(arguments.value);
    for (const SassValue& value : evaluated.positional) TOVIN_TRY(append(value));
    if (!evaluated.named.empty()) return function_call_plain_keywords_error(span);
  }
  text += ')';
  return SassValue::unquoted(std::move(text));
}

// The call's name as written: the identifier reads underscores as hyphens, but CSS text keeps
// them. Falls back on the identifier when the source there spells it otherwise (escapes).
std::string_view function_call_written_name(const SourceMap& map, const FunctionCallExpr& call) {
  const std::string_view name = call.name.as_str();
  const SourceFilePtr file = map.file_at(call.span.begin);
  if (!file) return name;
  const size_t offset = call.span.begin - file->begin();
  if (offset + name.size() > file->text().size()) return name;
  const std::string_view written = std::string_view(file->text()).substr(offset, name.size());
  for (size_t i = 0; i < name.size(); ++i) {
    if (written[i] != name[i] && !(written[i] == '_' && name[i] == '-')) return name;
  }
  return written;
}

}  // namespace

Result<StmtOutcome> Visitor::visit_function_decl(const AstFunctionDecl& decl) {
  SassFunction::UserDefined user;
  user.decl = &decl;
  user.tree = Rc<const RcObject>(run_.stylesheet);
  user.decl_name = decl.name.node;
  user.decl_span = decl.name.span;
  user.env = run_.environment->new_closure();
  run_.environment->insert_fn(
      decl.name.node, Rc<const SassFunction>::make(SassFunction::user_defined(decl.name.node, std::move(user))));
  return StmtOutcome();
}

Result<SassValue> Visitor::visit_function_call(const FunctionCallExpr& call) {
  NestedRun in_call(*this);
  in_call.flags(ContextFlags::FUNCTION_CALL, true);
  // A hand-over pending for this call goes to a built-in that updates its first argument, and
  // to nothing else (no user code runs while the variable is empty).
  const bool may_hand_over = run_.hand_over.call == &call;
  run_.hand_over.call = nullptr;
  auto hand_over_to = [&](const Builtin& builtin) {
    if (may_hand_over && builtin.updates_first_argument) {
      run_.hand_over.variable = &call.arguments->positional.front().get<VariableExpr>();
    }
  };
  // Made where it is handed over: the arguments pass by reference all the way down.
  if (const Rc<const SassFunction>* found = TOVIN_TRY(run_.environment->find_fn(call.name, call.namespace_))) {
    // Held while it runs: the body may replace the function in its scope.
    const Rc<const SassFunction> function = *found;
    if (function->kind() == SassFunction::Kind::Builtin) hand_over_to(function->as_builtin());
    return run_function_callable(*function, CallArguments{call.arguments}, call.span);
  }
  // The namespace restricts only the module lookup: host and global functions still answer.
  if (const Builtin* custom = options_.find_custom_function(call.name.as_str())) {
    return function_call_builtin(*this, *custom, CallArguments{call.arguments}, call.span);
  }
  if (const Builtin* global = builtin_library_.global_function(call.name)) {
    hand_over_to(*global);
    return function_call_builtin(*this, *global, CallArguments{call.arguments}, call.span);
  }
  if (call.namespace_) return SassError::from_text("Undefined function.", call.span);
  return function_call_plain(*this, function_call_written_name(source_map_, call), CallArguments{call.arguments},
                             call.span);
}

Result<SassValue> Visitor::run_function_callable(const SassFunction& function, CallArguments&& arguments,
                                                 SourceSpan span) {
  switch (function.kind()) {
    case SassFunction::Kind::Builtin:
      return function_call_builtin(*this, function.as_builtin(), std::move(arguments), span);
    case SassFunction::Kind::UserDefined: {
      const SassFunction::UserDefined& user = function.as_user_defined();
      ArgumentFrames::Lease evaluated(argument_frames());
      TOVIN_TRY(evaluate_maybe_arguments(std::move(arguments), span, *evaluated));
      const AstFunctionDecl& decl = *user.decl;
      auto body = [&]() { return function_call_run_body(*this, decl, span); };
      StmtOutcome outcome =
          TOVIN_TRY(run_user_defined_callable(std::move(*evaluated), decl.arguments, user.env, span, body));
      // The body runner gives a value or an error, never nothing.
      return outcome ? std::move(*outcome) : SassValue::null();
    }
    case SassFunction::Kind::Plain:
      break;
  }

  return function_call_plain(*this, function.name.as_str(), arguments, span);
}

Result<SassValue> Visitor::visit_interpolated_function(const InterpolatedFunction& call) {
  std::string text = TOVIN_TRY(perform_interpolation(call.name));
  const ArgumentInvocation& args = call.arguments;
  if (!args.named.empty() || args.keyword_rest) return function_call_plain_keywords_error(call.span);
  text += '(';
  bool first = true;
  for (const AstExpr& expr : args.positional) {
    if (!first) text += ", ";
    first = false;
    text += TOVIN_TRY(evaluate_to_css(expr, QuoteKind::Quoted, call.span));
  }
  if (args.rest) {
    if (!first) text += ", ";
    text += TOVIN_TRY(evaluate_to_css(*args.rest, QuoteKind::None, call.span));
  }
  text += ')';
  return SassValue::unquoted(std::move(text));
}

}  // namespace tovin
