#pragma once
// Reading a variable where its scope keeps it, for the callers that copy the value at once.
//
// Shortcut beside Visitor::visit_expr (visit_variable, Environment::get_var): the value is read
// where its scope holds it instead of coming back as a copy in a result. It applies while
// shortcuts_on(), to a variable without a namespace that a scope holds and that no hand-over
// may take, away from the stack's floor; otherwise it gives null and the caller evaluates the
// expression. Compared with visit_expr by compiler/tests/evaluate/evaluator_shortcuts_test.cpp
// and compiler/tests/differential/.
#include "ast/expr.h"
#include "ast/expr_records.h"
#include "evaluate/visitor_state.h"
#include "utils/shortcuts.h"
#include "utils/stack_limit.h"

namespace tovin {

// The value of `expr` as visit_expr would give it, in place; null when the caller is to
// evaluate `expr` (see above). A copy of the value made from here skips the result's moves.
inline const SassValue* Visitor::variable_in_scope(AstExpr expr) {
  if (!shortcuts_on()) return nullptr;
  const VariableExpr* variable = expr.get_if<VariableExpr>();
  if (!variable || variable->namespace_ || run_.hand_over.variable == variable || StackLimit::reached()) {
    return nullptr;
  }
  return run_.environment->scopes().find_var(variable->name.node);
}

}  // namespace tovin
