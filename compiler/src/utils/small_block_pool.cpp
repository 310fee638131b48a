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
// Fresh blocks are cut from slabs of this size; a slab is never returned.
constexpr size_t kSlabBytes = size_t{64} << 10;

struct FreeBlock {
  FreeBlock* next;
};

// Trivially destructible, so that records released during static destruction still find it.
struct SmallBlockFreeLists {
  FreeBlock* free[kClassCount];
  char* slab_cursor;
  char* slab_end;
};

thread_local SmallBlockFreeLists small_block_lists{};

size_t small_block_class(size_t bytes) { return bytes == 0 ? 0 : (bytes - 1) / kGranule; }

}  // namespace

void* SmallBlockPool::allocate(size_t bytes) {
  if (bytes > kMaxBytes) return ::operator new(bytes);
  SmallBlockFreeLists& lists = small_block_lists;
  const size_t index = small_block_class(bytes);
  if (FreeBlock* block = lists.free[index]) {
    lists.free[index] = block->next;
    return block;
  }
  const size_t size = (index + 1) * kGranule;
  if (static_cast<size_t>(lists.slab_end - lists.slab_cursor) < size) {
    lists.slab_cursor = static_cast<char*>(::operator new(kSlabBytes));
    lists.slab_end = lists.slab_cursor + kSlabBytes;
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
  const size_t index = small_block_class(bytes);
  auto* free_block = static_cast<FreeBlock*>(block);
  free_block->next = lists.free[index];
  lists.free[index] = free_block;
}

#endif

}  // namespace tovin
