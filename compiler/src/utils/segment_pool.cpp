#include "utils/segment_pool.h"

#include <bit>
#include <new>

namespace tovin {

namespace {

// A released block, linked through its own first bytes.
struct SegmentPoolFree {
  SegmentPoolFree* next;
};

// Plain data, so that it outlives every destructor of the thread: a tree released after the
// thread's pool was drained (a static one, at exit) still finds it, closed.
struct SegmentPoolLists {
  // One list per power of two.
  SegmentPoolFree* heads[64];
  size_t cached;
  // Drained at thread exit: blocks go straight back to the allocator.
  bool closed;
};

thread_local SegmentPoolLists segment_pool_lists;

// Gives the thread's blocks back to the allocator when the thread ends.
struct SegmentPoolDrain {
  SegmentPoolDrain() = default;
  SegmentPoolDrain(const SegmentPoolDrain&) = delete;
  SegmentPoolDrain& operator=(const SegmentPoolDrain&) = delete;
  ~SegmentPoolDrain() {
    segment_pool_lists.closed = true;
    SegmentPool::release_kept();
  }
};

// Pooled blocks are rounded up to a power of two, so that the sizes of one array's segments
// (powers of two times the element size) fall in few classes shared with other arrays.
bool segment_pool_takes(size_t bytes) { return bytes >= SegmentPool::kMinBytes && bytes <= (size_t{1} << 40); }

}  // namespace

void* SegmentPool::allocate(size_t bytes) {
  bool fresh = false;
  return allocate(bytes, fresh);
}

void* SegmentPool::allocate(size_t bytes, bool& fresh) {
  fresh = false;
  if (segment_pool_takes(bytes)) {
    bytes = std::bit_ceil(bytes);
    SegmentPoolLists& lists = segment_pool_lists;
    SegmentPoolFree*& head = lists.heads[std::countr_zero(bytes)];
    if (head) {
      SegmentPoolFree* block = head;
      head = block->next;
      lists.cached -= bytes;
      return block;
    }
  }
  fresh = true;
  return ::operator new(bytes);
}

void SegmentPool::release(void* block, size_t bytes) {
  if (segment_pool_takes(bytes)) {
    bytes = std::bit_ceil(bytes);
    SegmentPoolLists& lists = segment_pool_lists;
    if (!lists.closed && lists.cached + bytes <= kMaxCachedBytes) {
      // The drain is set up with the first block kept, so a thread that never keeps one pays
      // nothing at exit.
      thread_local SegmentPoolDrain drain;
      SegmentPoolFree*& head = lists.heads[std::countr_zero(bytes)];
      head = ::new (block) SegmentPoolFree{head};
      lists.cached += bytes;
      return;
    }
  }
  ::operator delete(block);
}

size_t SegmentPool::cached_bytes() { return segment_pool_lists.cached; }

void SegmentPool::release_kept() {
  SegmentPoolLists& lists = segment_pool_lists;
  for (SegmentPoolFree*& head : lists.heads) {
    while (head) {
      SegmentPoolFree* block = head;
      head = block->next;
      ::operator delete(static_cast<void*>(block));
    }
  }
  lists.cached = 0;
}

}  // namespace tovin
