#pragma once
// Large blocks kept by the thread for the next compilation's output tree.
#include <cstddef>

namespace tovin {

// Large blocks of storage kept by this thread for reuse, so that the next compilation's output
// tree takes back pages already touched instead of mapping fresh ones (each first touch is a page
// fault) and freeing them does not make the allocator unmap them, or merge them into its top and
// consolidate every small block freed before. Blocks of at least `kMinBytes` are pooled by their
// size rounded up to a power of two; at most `kMaxCachedBytes` in all are kept, the rest go back
// to the allocator. Smaller blocks go straight to the allocator.
class SegmentPool {
 public:
  // Smaller blocks are the allocator's per-thread cache's, which never merges them.
  static constexpr size_t kMinBytes = 1024;
  static constexpr size_t kMaxCachedBytes = size_t{64} << 20;

  // A block of `bytes`, aligned for any type; `bytes` must be the same when it is released.
  static void* allocate(size_t bytes);
  // The same; `fresh` says whether the block is new from the allocator, whose pages may not be
  // mapped yet, rather than one this thread kept.
  static void* allocate(size_t bytes, bool& fresh);
  static void release(void* block, size_t bytes);
  // Bytes this thread keeps now.
  static size_t cached_bytes();
  // Gives every block this thread keeps back to the allocator.
  static void release_kept();
};

}  // namespace tovin
