#pragma once
// Runs a function on a large native stack of its own, so that deep recursion has room.
#include <cstddef>

#include "utils/function_ref.h"

namespace tovin {

// The stack's size: what the recursion guards measure against, so that recursion goes some
// 20,000 levels deep in its costliest forms. AddressSanitizer's frames are several times larger,
// and so is its stack. Only the pages a run touches take memory, and those below the first
// megabyte are given back when the run ends.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr size_t kLargeStackSize = size_t{512} << 20;
#else
inline constexpr size_t kLargeStackSize = size_t{128} << 20;
#endif

// Calls `body` on the large stack, on the calling thread, and returns when it has returned
// (an exception it throws is rethrown here). A call made while already on the large stack runs
// `body` in place. If the stack cannot be mapped, `body` runs on the caller's stack, whose own
// end the guards then measure.
void run_on_large_stack(FunctionRef<void()> body);

}  // namespace tovin
