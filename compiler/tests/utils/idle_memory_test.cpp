// An idle process keeps its pools while it is small and gives memory back once it is not.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "utils/idle_memory.h"
#include "utils/segment_pool.h"

namespace tovin::idle_memory_test {
namespace {

TEST(IdleMemory, PoolsStayBelowTheCapAndGoBackAboveIt) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator keeps freed memory quarantined";
#endif
  trim_idle_memory();  // the first call takes the process's rest
  const size_t rest = resident_bytes();
  ASSERT_GT(rest, 0u);

  // A small request's pooled block is kept for the next one.
  void* block = SegmentPool::allocate(1 << 20);
  SegmentPool::release(block, 1 << 20);
  const size_t pooled = SegmentPool::cached_bytes();
  ASSERT_GE(pooled, size_t{1} << 20);
  trim_idle_memory();
  EXPECT_EQ(SegmentPool::cached_bytes(), pooled);

  // A large one leaves the heap full of freed blocks, pinned by a few still live: the
  // allocator keeps all of it resident until asked, and asking it is enough.
  std::vector<void*> blocks;
  for (size_t i = 0; i < (kIdleMemoryCapBytes * 3) / 256; ++i) {
    void* p = std::malloc(256);
    static_cast<char*>(p)[0] = 1;
    blocks.push_back(p);
  }
  std::vector<void*> pinned;
  for (size_t i = 0; i < blocks.size(); ++i) {
    if (i % 4096 == 0) {
      pinned.push_back(blocks[i]);
    } else {
      std::free(blocks[i]);
    }
  }
  ASSERT_GT(resident_bytes(), rest + kIdleMemoryCapBytes);
  trim_idle_memory();
  EXPECT_LE(resident_bytes(), rest + kIdleMemoryCapBytes);
  EXPECT_EQ(SegmentPool::cached_bytes(), pooled);
  for (void* p : pinned) std::free(p);

  // Pools filled to their own bound, beside a heap that stays full: they go back as well.
  std::vector<void*> segments;
  for (size_t i = 0; i < SegmentPool::kMaxCachedBytes / (1 << 20); ++i) {
    segments.push_back(SegmentPool::allocate(1 << 20));
    std::memset(segments.back(), 1, 1 << 20);
  }
  for (void* p : segments) SegmentPool::release(p, 1 << 20);
  std::vector<char> live(kIdleMemoryCapBytes / 2, 1);
  ASSERT_GT(resident_bytes(), rest + kIdleMemoryCapBytes);
  trim_idle_memory();
  EXPECT_EQ(SegmentPool::cached_bytes(), 0u);
  EXPECT_LE(resident_bytes(), rest + kIdleMemoryCapBytes);
}

}  // namespace
}  // namespace tovin::idle_memory_test
