#pragma once
// The assignments `$x: f($x, ...)` whose call may take the variable's value instead of a copy.
#include "interner/interner.h"

namespace tovin {

class AstExpr;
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

// The call of `$name: value` when the value is a call whose first positional argument is
// `$name` and whose other arguments neither read `$name` nor run any code of the stylesheet
// (no calls), so that nothing can see the variable between the hand-over and the assignment;
// else null.
const FunctionCallExpr* call_that_may_take_variable(Identifier name, AstExpr value);

}  // namespace tovin
