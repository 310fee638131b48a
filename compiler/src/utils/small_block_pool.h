#pragma once
// Per-thread free lists for the small records made by the hundred thousand.
#include <cstddef>

#include "utils/rc.h"

namespace tovin {

// Small fixed-size records (a compound's simple selectors, a rule's selector handle, a string
// value's text) made and freed by the hundred thousand in one compilation. The general allocator
// spends a few hundred instructions on each such block; this thread's free lists of a few size
// classes take and give them back in a handful. Freed blocks stay with the pool for the next
// record of their class until no block is out at all (the end of a compilation), when the pool
// starts afresh and gives back all but one of its slabs.
//
// Under AddressSanitizer every block goes to the general allocator, so that misuse is caught.
class SmallBlockPool {
 public:
  static constexpr size_t kMaxBytes = 128;

  // A block of `bytes` (at most kMaxBytes), aligned for any type; `bytes` must be the same
  // when it is released.
  static void* allocate(size_t bytes);
  static void release(void* block, size_t bytes) noexcept;
};

// A shared record whose blocks come from the pool. Its virtual destructor passes the size of
// the dynamic type to the sized delete, so each derived record gets a block of its own size.
class PooledRcObject : public RcObject {
 public:
  static void* operator new(std::size_t bytes) { return SmallBlockPool::allocate(bytes); }
  static void operator delete(void* block, std::size_t bytes) noexcept { SmallBlockPool::release(block, bytes); }
};

}  // namespace tovin
