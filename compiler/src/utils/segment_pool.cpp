#include "utils/segment_pool.h"

#include <bit>
#include <new>

namespace tovin {

namespace {

// A released block, linked through its own first bytes.
struct SegmentPoolFree {
  SegmentPoolFree* next;
};

struct SegmentPoolLists {
  // One list per power of two.
  static constexpr unsigned kClasses = 64;
  SegmentPoolFree* heads[kClasses] = {};
  size_t cached = 0;

  SegmentPoolLists() = default;
  SegmentPoolLists(const SegmentPoolLists&) = delete;
  SegmentPoolLists& operator=(const SegmentPoolLists&) = delete;
  // The thread's blocks go back to the allocator when it ends.
  ~SegmentPoolLists() {
    for (SegmentPoolFree*& head : heads) {
      while (head) {
        SegmentPoolFree* block = head;
        head = block->next;
        ::operator delete(static_cast<void*>(block));
      }
    }
  }
};

SegmentPoolLists& segment_pool_lists() {
  thread_local SegmentPoolLists lists;
  return lists;
}

// Pooled blocks are rounded up to a power of two, so that the sizes of one array's segments
// (powers of two times the element size) fall in few classes shared with other arrays.
bool segment_pool_takes(size_t bytes) { return bytes >= SegmentPool::kMinBytes && bytes <= (size_t{1} << 40); }

}  // namespace

void* SegmentPool::allocate(size_t bytes) {
  if (segment_pool_takes(bytes)) {
    bytes = std::bit_ceil(bytes);
    SegmentPoolLists& lists = segment_pool_lists();
    SegmentPoolFree*& head = lists.heads[std::countr_zero(bytes)];
    if (head) {
      SegmentPoolFree* block = head;
      head = block->next;
      lists.cached -= bytes;
      return block;
    }
  }
  return ::operator new(bytes);
}

void SegmentPool::release(void* block, size_t bytes) {
  if (segment_pool_takes(bytes)) {
    bytes = std::bit_ceil(bytes);
    SegmentPoolLists& lists = segment_pool_lists();
    if (lists.cached + bytes <= kMaxCachedBytes) {
      SegmentPoolFree*& head = lists.heads[std::countr_zero(bytes)];
      head = ::new (block) SegmentPoolFree{head};
      lists.cached += bytes;
      return;
    }
  }
  ::operator delete(block);
}

size_t SegmentPool::cached_bytes() { return segment_pool_lists().cached; }

}  // namespace tovin
