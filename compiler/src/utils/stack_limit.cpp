#include "utils/stack_limit.h"

#include <pthread.h>

#include <algorithm>

namespace tovin {

thread_local uintptr_t StackLimit::floor_ = UINTPTR_MAX;

namespace {

uintptr_t floor_of(uintptr_t low, size_t size) { return low + std::min(StackLimit::kReserve, size / 4); }

// The floor of the calling thread's own stack; 0 (never reached) when the system cannot say.
uintptr_t own_stack_floor() {
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return 0;
  void* low = nullptr;
  size_t size = 0;
  const bool known = pthread_attr_getstack(&attr, &low, &size) == 0;
  pthread_attr_destroy(&attr);
  return known ? floor_of(reinterpret_cast<uintptr_t>(low), size) : 0;
}

}  // namespace

bool StackLimit::reached_slow(uintptr_t here) {
  if (floor_ == UINTPTR_MAX) floor_ = own_stack_floor();
  return here < floor_;
}

uintptr_t StackLimit::install(const void* low, size_t size) {
  return set_floor(floor_of(reinterpret_cast<uintptr_t>(low), size));
}

}  // namespace tovin
