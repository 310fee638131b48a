#include "utils/idle_memory.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "utils/arena.h"
#include "utils/segment_pool.h"

namespace tovin {

namespace {

struct IdleMemoryState {
  bool measured = false;
  size_t rest = 0;  // resident bytes after the first trim
};
IdleMemoryState idle_memory_state;

// The highest resident memory the process has had, in bytes.
size_t peak_resident_bytes() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  return static_cast<size_t>(usage.ru_maxrss) * 1024;
}

// Freed memory inside the heap stays resident until the allocator is asked to return it.
void give_back_free_pages() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

void give_back_kept_memory() {
  SegmentPool::release_kept();
  Arena::free_kept_chunks();
  give_back_free_pages();
}

}  // namespace

size_t resident_bytes() {
  const int fd = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char text[128];
  const ssize_t n = read(fd, text, sizeof text - 1);
  close(fd);
  if (n <= 0) return 0;
  text[n] = '\0';
  // The second field: resident pages.
  char* end = nullptr;
  (void)std::strtoull(text, &end, 10);
  const unsigned long long pages = std::strtoull(end, nullptr, 10);
  return static_cast<size_t>(pages) * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

void trim_idle_memory() {
  IdleMemoryState& state = idle_memory_state;
  if (!state.measured) {
    give_back_kept_memory();
    state.rest = resident_bytes();
    state.measured = true;
    return;
  }
  const size_t limit = state.rest + kIdleMemoryCapBytes;
  // The peak is one cheap call; only a process that was ever above the limit reads what it
  // holds now.
  if (peak_resident_bytes() <= limit || resident_bytes() <= limit) return;
  // The pools hold pages already touched that a next request of this size would reuse: they
  // go too only when the allocator's free pages were not enough.
  give_back_free_pages();
  if (resident_bytes() > limit) give_back_kept_memory();
}

}  // namespace tovin
