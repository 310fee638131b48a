#pragma once
// The bytes the heap has handed out and not yet taken back, for tests that bound memory.
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define TOVIN_HEAP_FROM_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TOVIN_HEAP_FROM_SANITIZER 1
#endif
#endif

#if defined(TOVIN_HEAP_FROM_SANITIZER)
// The sanitizer runtime's count (g++ ships no header that declares it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace tovin::testing_heap {

// Counted by the sanitizer's allocator where it replaces malloc, else by glibc's, in the
// calling thread's arena and its large mappings: the compile runs on this thread.
inline size_t heap_in_use() {
#if defined(TOVIN_HEAP_FROM_SANITIZER)
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

}  // namespace tovin::testing_heap
