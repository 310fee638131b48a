#pragma once
// Visiting every simple selector of some complex selectors, also inside selector pseudos.
#include <span>

#include "selector/forward.h"
#include "utils/function_ref.h"

namespace tovin {

// Calls `visit` for every simple selector of `complexes` and of the argument lists of their
// selector pseudos, however deep. Copies of a pseudo share its argument list, and extending
// copies pseudos into every alternative, so one list can be reached along many paths: it is
// walked once. Pseudo arguments nest without bound, so they are walked from a work list.
// Walking each list once is a memo that bounds work (the paths can be exponentially many), not a
// shortcut: it stays on in every build.
void for_each_simple_deep(std::span<const ComplexSelector> complexes, FunctionRef<void(const SimpleSelector&)> visit);

}  // namespace tovin
