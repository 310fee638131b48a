#pragma once
// Whether a stylesheet's own logic surely ends soon: the whole-compile harnesses skip the rest.
#include <string_view>

namespace fuzz_harness {

// A judgement on the text alone, erring towards "no". The turns of loops are bounded: no
// `@while` (nor any at-keyword written with an escape, which could spell one), every `@for`
// over integer literals with at most kMaxForIterations turns in all the loops together, and no
// user-defined function or mixin whose body names a user-defined callable more than once, or
// once beside a loop (recursion that branches; calls through `get-function` or `call` in a
// stylesheet that defines callables count as such). The size of values is bounded: no
// statement uses a variable the stylesheet assigns (or a parameter) twice, and none inside a
// loop, or inside a callable that calls one, uses two of them, so that no value doubles at
// each turn.
bool stylesheet_work_is_bounded(std::string_view text);

inline constexpr long kMaxForIterations = 1024;

}  // namespace fuzz_harness
