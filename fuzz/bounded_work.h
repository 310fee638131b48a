#pragma once
// Whether a stylesheet's own logic surely ends soon: the whole-compile harnesses skip the rest.
#include <string_view>

namespace fuzz_harness {

// A judgement on the text alone, erring towards "no": no `@while` (nor any at-keyword written
// with an escape, which could spell one), every `@for` over integer literals with at most
// kMaxForIterations turns in all the loops together, and no user-defined function or mixin
// whose body names a user-defined callable more than once, or once beside a loop (recursion
// that branches). Calls through `get-function` or `call` in a stylesheet that defines
// callables count as branching too.
bool stylesheet_work_is_bounded(std::string_view text);

inline constexpr long kMaxForIterations = 1024;

}  // namespace fuzz_harness
