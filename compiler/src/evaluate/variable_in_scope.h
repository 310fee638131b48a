#pragma once
// Reading a variable where its scope keeps it, for the callers that copy the value at once.
#include "ast/expr.h"
#include "ast/expr_records.h"
#include "evaluate/visitor_state.h"
#include "utils/stack_limit.h"

namespace tovin {

// The value of `expr` as visit_expr would give it, in place: when `expr` is a variable without
// a namespace that a scope holds and that the assignment running may not take over. Null for
// anything else, and near the stack's floor, where visit_expr reports the depth: the caller
// evaluates `expr` then. A copy of the value made from here skips the result's moves.
inline const SassValue* Visitor::variable_in_scope(AstExpr expr) {
  const VariableExpr* variable = expr.get_if<VariableExpr>();
  if (!variable || variable->namespace_ || run_.hand_over.variable == variable || StackLimit::reached()) {
    return nullptr;
  }
  return run_.environment->scopes().find_var(variable->name.node);
}

}  // namespace tovin
