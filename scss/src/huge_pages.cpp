#include "huge_pages.h"

#include <sys/mman.h>

#include <cstdint>

namespace corvane {

void advise_huge_pages(void* data, size_t size) {
#ifdef MADV_HUGEPAGE
  const uintptr_t begin = reinterpret_cast<uintptr_t>(data);
  const uintptr_t first = (begin + kHugePageSize - 1) & ~uintptr_t{kHugePageSize - 1};
  const uintptr_t last = (begin + size) & ~uintptr_t{kHugePageSize - 1};
  // Advice only: where it is refused, the block is simply backed by small pages.
  if (first < last) (void)madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
  (void)data;
  (void)size;
#endif
}

}  // namespace corvane
