#pragma once
// The assignments `$x: f($x, ...)` whose call may take the variable's value instead of a copy.
//
// Shortcut: the hand-over, beside the copying update (get_var copies `$x` for the call,
// insert_var assigns the result). Only Visitor::visit_variable_decl starts one, while
// shortcuts_on(); Visitor::visit_function_call passes it on to a built-in that updates its
// first argument, and Visitor::visit_variable takes the value out of the slot
// (Environment::take_var_to_replace) when that slot is the one the result goes to. Anywhere
// else it is dropped and the variable is read as a copy. Compared with the copying update by
// compiler/tests/evaluate/evaluator_shortcuts_test.cpp and compiler/tests/differential/.

namespace tovin {

struct FunctionCallExpr;
struct VariableExpr;

// An assignment being run whose call may take over the variable's value. `call` is set while
// the call has not been reached; `variable` once the call has reached a built-in that updates
// its first argument, until that argument is read. Where the variable is assigned decides
// whether the value may be taken: it must be read from the very slot that receives the result.
struct VariableHandOver {
  const FunctionCallExpr* call = nullptr;
  const VariableExpr* variable = nullptr;
  bool is_global = false;
  bool global_assignment = false;
};

}  // namespace tovin
