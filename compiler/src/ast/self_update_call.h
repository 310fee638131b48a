#pragma once
// The assignments `$x: f($x, ...)` whose call may take the variable's value instead of a copy.
// Only the evaluator's hand-over shortcut reads the answer (see evaluate/variable_hand_over.h,
// which says what it stands beside and which test compares it); it changes nothing else.
#include "interner/interner.h"

namespace tovin {

class AstExpr;

// Whether `$name: value` assigns a call whose first positional argument is `$name` and whose
// other arguments neither read `$name` nor run any code of the stylesheet (no calls), so that
// nothing can see the variable between a hand-over and the assignment. Decided once, when the
// assignment is parsed: the answer depends on the tree alone.
bool is_self_update_call(Identifier name, AstExpr value);

}  // namespace tovin
