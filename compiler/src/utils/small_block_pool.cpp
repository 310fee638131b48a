#include "utils/small_block_pool.h"

#include <new>

namespace tovin {

#if defined(__SANITIZE_ADDRESS__)

void* SmallBlockPool::allocate(size_t bytes) { return ::operator new(bytes); }
void SmallBlockPool::release(void* block, size_t bytes) noexcept { ::operator delete(block, bytes); }

#else

namespace {

constexpr size_t kGranule = alignof(std::max_align_t);
constexpr size_t kClassCount = SmallBlockPool::kMaxBytes / kGranule;
// Fresh blocks are cut from slabs of this size, after a header that chains the slabs.
constexpr size_t kSlabBytes = size_t{64} << 10;

struct FreeBlock {
  FreeBlock* next;
};

struct Slab {
  Slab* next;  // the slab cut before this one
};
constexpr size_t kSlabHeader = (sizeof(Slab) + kGranule - 1) / kGranule * kGranule;

// Trivially destructible, so that records released during static destruction still find it.
struct SmallBlockFreeLists {
  FreeBlock* free[kClassCount];
  char* slab_cursor;
  char* slab_end;
  Slab* slabs;  // newest first
  size_t live;  // blocks handed out and not yet released
};

thread_local SmallBlockFreeLists small_block_lists{};

size_t small_block_class(size_t bytes) { return bytes == 0 ? 0 : (bytes - 1) / kGranule; }

// When no block is out, as at the end of a compilation, the free lists are dropped and every
// slab but the newest is given back. Otherwise the lists would keep the blocks of the largest
// compilation so far, threaded in the order that compilation freed them, and every later one
// would take its blocks from all over that memory: two to three times slower.
void start_afresh(SmallBlockFreeLists& lists) {
  Slab* newest = lists.slabs;
  Slab* slab = newest->next;
  while (slab) {
    Slab* next = slab->next;
    ::operator delete(slab, kSlabBytes);
    slab = next;
  }
  newest->next = nullptr;
  for (FreeBlock*& list : lists.free) list = nullptr;
  lists.slab_cursor = reinterpret_cast<char*>(newest) + kSlabHeader;
  lists.slab_end = reinterpret_cast<char*>(newest) + kSlabBytes;
}

}  // namespace

void* SmallBlockPool::allocate(size_t bytes) {
  if (bytes > kMaxBytes) return ::operator new(bytes);
  SmallBlockFreeLists& lists = small_block_lists;
  ++lists.live;
  const size_t index = small_block_class(bytes);
  if (FreeBlock* block = lists.free[index]) {
    lists.free[index] = block->next;
    return block;
  }
  const size_t size = (index + 1) * kGranule;
  if (static_cast<size_t>(lists.slab_end - lists.slab_cursor) < size) {
    auto* slab = ::new (::operator new(kSlabBytes)) Slab{lists.slabs};
    lists.slabs = slab;
    lists.slab_cursor = reinterpret_cast<char*>(slab) + kSlabHeader;
    lists.slab_end = reinterpret_cast<char*>(slab) + kSlabBytes;
  }
  void* block = lists.slab_cursor;
  lists.slab_cursor += size;
  return block;
}

void SmallBlockPool::release(void* block, size_t bytes) noexcept {
  if (!block) return;
  if (bytes > kMaxBytes) {
    ::operator delete(block, bytes);
    return;
  }
  SmallBlockFreeLists& lists = small_block_lists;
  if (--lists.live == 0) {
    start_afresh(lists);
    return;
  }
  const size_t index = small_block_class(bytes);
  auto* free_block = static_cast<FreeBlock*>(block);
  free_block->next = lists.free[index];
  lists.free[index] = free_block;
}

#endif

}  // namespace tovin
