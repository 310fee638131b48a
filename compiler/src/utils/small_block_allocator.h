#pragma once
// SmallBlockAllocator, a standard allocator over the small-block pool.
#include <cstddef>

#include "utils/small_block_pool.h"

namespace tovin {

// For containers made by the ten thousand that mostly stay short (the extensions of one
// target, the attachments of one record): their first blocks come from this thread's
// SmallBlockPool, a handful of instructions each, and only the larger ones from the general
// allocator. Blocks must be given back on the thread that took them, as the pool's own are.
template <class T>
struct SmallBlockAllocator {
  static_assert(alignof(T) <= alignof(std::max_align_t));
  using value_type = T;

  SmallBlockAllocator() = default;
  template <class U>
  SmallBlockAllocator(const SmallBlockAllocator<U>&) noexcept {}  // NOLINT: rebinding converts

  T* allocate(size_t n) { return static_cast<T*>(SmallBlockPool::allocate(n * sizeof(T))); }
  void deallocate(T* block, size_t n) noexcept { SmallBlockPool::release(block, n * sizeof(T)); }

  template <class U>
  friend bool operator==(const SmallBlockAllocator&, const SmallBlockAllocator<U>&) noexcept {
    return true;
  }
};

}  // namespace tovin
