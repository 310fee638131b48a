#pragma once
// How close the running code is to the end of its native stack: what recursion guards measure.
#include <pthread.h>

#include <cstddef>
#include <cstdint>

namespace tovin {

// Recursion is stopped by the native stack that is left rather than by a count of levels, so
// that cheap levels go as deep as the stack allows and a build with larger frames (sanitizers)
// still stops in time. The floor lies a reserve above the stack's end: the code between two
// checks, the recursions bounded by counts of their own (selectors) and a host call-back all
// run in that reserve.
class StackLimit {
 public:
  // Whether the stack has come down to `headroom` bytes above the floor. A recursion whose
  // levels hold levels of another kind (a call holds expressions) checks with more headroom
  // than those, so that it is the one stopped, wherever on the stack the floor falls, and the
  // error is located where the same input is located in every build. Costs a compare on the
  // hot path.
  static bool reached(size_t headroom = 0) {
    const uintptr_t at = here() - headroom;
    return at < floor_ && reached_slow(at);
  }

  // The running code moves to the stack [low, low + size): its floor replaces the one in force,
  // which is returned for set_floor() to put back. Until something is installed, the floor is
  // found from the thread's own stack on first use.
  static uintptr_t install(const void* low, size_t size) {
    return set_floor(floor_of(reinterpret_cast<uintptr_t>(low), size));
  }
  // Sets the floor itself (a test's narrow stack), returning the one in force.
  static uintptr_t set_floor(uintptr_t floor) {
    const uintptr_t before = floor_;
    floor_ = floor;
    return before;
  }

  // Kept free below the floor: this much, or a quarter of a smaller stack.
  static constexpr size_t kReserve = size_t{4} << 20;

  // The stack pointer of the caller.
  static uintptr_t here() {
#if defined(__x86_64__)
    uintptr_t sp;
    asm("mov %%rsp, %0" : "=r"(sp));
    return sp;
#else
    return reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
#endif
  }

 private:
  static uintptr_t floor_of(uintptr_t low, size_t size) { return low + (size / 4 < kReserve ? size / 4 : kReserve); }

  // Finds the thread's own stack on the first check; a system that cannot say leaves the
  // floor at 0, never reached.
  [[gnu::cold]] static bool reached_slow(uintptr_t at) {
    if (floor_ == UINTPTR_MAX) {
      floor_ = 0;
      pthread_attr_t attr;
      if (pthread_getattr_np(pthread_self(), &attr) == 0) {
        void* low = nullptr;
        size_t size = 0;
        if (pthread_attr_getstack(&attr, &low, &size) == 0) floor_ = floor_of(reinterpret_cast<uintptr_t>(low), size);
        pthread_attr_destroy(&attr);
      }
    }
    return at < floor_;
  }

  // UINTPTR_MAX until known, so that the first check takes the slow path and finds it.
  // Constant-initialised, so that reading it is one load with no initialisation check.
  static inline constinit thread_local uintptr_t floor_ = UINTPTR_MAX;
};

}  // namespace tovin
