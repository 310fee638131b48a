#pragma once
// The assignments `$x: f($x, ...)` whose call may take the variable's value instead of a copy.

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
