#pragma once
// A scope in which the stack guards see only a little stack left, for tests of their limits.
#include <cstddef>
#include <cstdint>

#include "utils/stack_limit.h"

namespace tovin::testing_stack {

// While it lives, recursion guards stop `bytes` below the point where it was made, as on a
// nearly exhausted stack: a test reaches the stack's floor without nesting a stack's worth.
class NarrowStack {
 public:
  explicit NarrowStack(size_t bytes) : before_(StackLimit::set_floor(StackLimit::here() - bytes)) {}
  NarrowStack(const NarrowStack&) = delete;
  NarrowStack& operator=(const NarrowStack&) = delete;
  ~NarrowStack() { StackLimit::set_floor(before_); }

 private:
  uintptr_t before_;
};

}  // namespace tovin::testing_stack
