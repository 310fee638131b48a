// Running a callable declared in Sass (a function, a mixin or a content block): its arguments
// bound to its parameters in a scope of its closure.
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "ast/arguments.h"
#include "error/sass_error.h"
#include "evaluate/argument_result.h"
#include "evaluate/argument_verify.h"
#include "evaluate/nested_run.h"
#include "evaluate/visitor_state.h"
#include "evaluate/without_slash.h"
#include "value/arg_list.h"

namespace tovin {

Result<StmtOutcome> Visitor::run_user_defined_callable(ArgumentResult&& arguments,
                                                       const ArgumentDeclaration& declaration,
                                                       const EnvironmentPtr& closure, SourceSpan span,
                                                       FunctionRef<Result<StmtOutcome>()> body) {
  TOVIN_TRY(DepthGuard::check(span, DepthGuard::Kind::Call));
  // The call's environment goes back to the closure for later calls, once the guard below has
  // put the caller's back.
  struct CallEnvironment {
    const EnvironmentPtr& closure;
    EnvironmentPtr env;
    ~CallEnvironment() { closure->end_call(std::move(env)); }
  } call{closure, closure->call_environment()};
  // The caller's environment, the callable's scope and GLOBAL_ASSIGNMENT go back however the
  // call ends.
  NestedRun frame(*this);
  frame.environment(call.env);
  frame.flags(ContextFlags::GLOBAL_ASSIGNMENT, false);
  frame.new_scope();
  TOVIN_TRY(verify_arguments(declaration, arguments.positional.size(), arguments.named, arguments.span));

  Scopes& scopes = run_.environment->scopes();
  const size_t declared = declaration.args.size();
  const size_t by_position = std::min(arguments.positional.size(), declared);
  for (size_t i = 0; i < by_position; ++i) {
    scopes.insert_var_at(declaration.args[i].name, std::move(arguments.positional[i]));
  }
  arguments.positional.erase(arguments.positional.begin(), arguments.positional.begin() + by_position);

  for (size_t i = by_position; i < declared; ++i) {
    const Argument& parameter = declaration.args[i];
    SassValue value;
    if (auto named = arguments.named.find(parameter.name); named != arguments.named.end()) {
      value = std::move(named.value());
      arguments.named.erase(named);
    } else {
      // verify_arguments made sure a parameter without a default was passed.
      value = without_slash(TOVIN_TRY(visit_expr(*parameter.default_)));
    }
    run_.environment->scopes().insert_var_at(parameter.name, std::move(value));
  }

  Rc<const ArgList> rest;
  if (declaration.rest) {
    const ListSeparator separator =
        arguments.separator == ListSeparator::Undecided ? ListSeparator::Comma : ListSeparator::Space;
    // The values move into a list of their own: the record's room stays for the next call at
    // this depth, which would otherwise allocate it again.
    std::vector<SassValue> elems(std::make_move_iterator(arguments.positional.begin()),
                                 std::make_move_iterator(arguments.positional.end()));
    rest = Rc<const ArgList>::make(std::move(elems), std::move(arguments.named), separator);
    run_.environment->scopes().insert_var_at(*declaration.rest, SassValue::arg_list(rest));
  }

  StmtOutcome outcome = TOVIN_TRY(body());

  // The keywords no parameter took went to the rest list.
  if (rest && !rest->keywords.empty() && !rest->were_keywords_accessed()) {
    std::vector<Identifier> left;
    left.reserve(rest->keywords.size());
    for (const auto& entry : rest->keywords) left.push_back(entry.first);
    std::string message = left.size() == 1 ? "No argument named " : "No arguments named ";
    message += join_dollar_names(left);
    message += '.';
    return SassError::from_message(std::move(message), span);
  }
  return outcome;
}

}  // namespace tovin
