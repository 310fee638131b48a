#include "first_request_heap.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#include <unistd.h>
#endif

#include "huge_pages.h"

namespace corvane {

#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)

namespace {

// The step the heap's top is grown by, and the largest block taken from the heap rather than
// mapped apart (the allocator's own bound for the blocks it moves to the heap over time).
constexpr size_t kTopStep = size_t{64} << 20;
constexpr size_t kHeapBlocksUpTo = size_t{32} << 20;
// The allocator's defaults for the top it keeps.
constexpr size_t kDefaultTopPad = size_t{128} << 10;

uintptr_t advised_begin = 0;
uintptr_t advised_end = 0;

}  // namespace

void prepare_first_request_heap() {
  if (mallopt(M_MMAP_THRESHOLD, static_cast<int>(kHeapBlocksUpTo)) == 0) return;
  (void)mallopt(M_TOP_PAD, static_cast<int>(kTopStep));
  (void)mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * kTopStep));
  // A block larger than the top grows the heap by the block and the step; freed, it leaves a
  // top of that size, below the trim threshold.
  const uintptr_t before = reinterpret_cast<uintptr_t>(sbrk(0));
  void* block = std::malloc(kHeapBlocksUpTo - 4096);
  if (!block) return;
  std::free(block);
  const uintptr_t after = reinterpret_cast<uintptr_t>(sbrk(0));
  if (after <= before) return;  // the heap did not grow where it was
  const uintptr_t first = (before + kHugePageSize - 1) & ~uintptr_t{kHugePageSize - 1};
  const uintptr_t last = after & ~uintptr_t{kHugePageSize - 1};
  if (first >= last) return;
  if (madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE) != 0) return;
  advised_begin = first;
  advised_end = last;
}

void end_first_request_heap() {
  if (advised_begin == 0) return;
  (void)mallopt(M_TOP_PAD, static_cast<int>(kDefaultTopPad));
  (void)mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * kHeapBlocksUpTo));
  // The part of the heap given back by then is no longer mapped; the advice is withdrawn from
  // what is left.
  const uintptr_t end = std::min<uintptr_t>(advised_end, reinterpret_cast<uintptr_t>(sbrk(0)) & ~uintptr_t{4095});
  if (end > advised_begin) (void)madvise(reinterpret_cast<void*>(advised_begin), end - advised_begin, MADV_NOHUGEPAGE);
  advised_begin = advised_end = 0;
}

#else

void prepare_first_request_heap() {}
void end_first_request_heap() {}

#endif

}  // namespace corvane
