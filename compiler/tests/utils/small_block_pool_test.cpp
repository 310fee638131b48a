#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "utils/small_block_pool.h"

namespace tovin::small_block_pool_test {
namespace {

struct Block {
  unsigned char* bytes;
  size_t size;
};

// Live blocks of every size never overlap, keep their alignment, and come back for reuse
// intact, including sizes past the pooled ones.
TEST(SmallBlockPool, LiveBlocksAreDisjointAcrossRounds) {
  std::vector<Block> blocks;
  for (int round = 0; round < 3; ++round) {
    for (size_t size = 1; size <= SmallBlockPool::kMaxBytes + 40; size += 7) {
      for (int copy = 0; copy < 3; ++copy) {
        auto* bytes = static_cast<unsigned char*>(SmallBlockPool::allocate(size));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(bytes) % alignof(std::max_align_t), 0u);
        blocks.push_back({bytes, size});
        std::memset(bytes, static_cast<int>(blocks.size() & 0xff), size);
      }
    }
    for (size_t i = 0; i < blocks.size(); ++i) {
      for (size_t j = 0; j < blocks[i].size; ++j) ASSERT_EQ(blocks[i].bytes[j], static_cast<unsigned char>((i + 1) & 0xff));
    }
    // Every other block goes back; the next round takes them again among fresh ones.
    std::vector<Block> kept;
    for (size_t i = 0; i < blocks.size(); ++i) {
      if (i % 2) {
        SmallBlockPool::release(blocks[i].bytes, blocks[i].size);
      } else {
        kept.push_back(blocks[i]);
      }
    }
    blocks.clear();
    for (Block& b : kept) {
      blocks.push_back(b);
      std::memset(b.bytes, static_cast<int>(blocks.size() & 0xff), b.size);
    }
  }
  for (const Block& b : blocks) SmallBlockPool::release(b.bytes, b.size);
}

// Emptying the pool over many slabs (which lets it start afresh) and filling it again gives
// blocks that are disjoint and keep what is written to them.
TEST(SmallBlockPool, BlocksStayDisjointWhenThePoolEmptiesAndRefills) {
  constexpr size_t kCount = 20000;  // several slabs of each size used
  for (int round = 0; round < 3; ++round) {
    std::vector<Block> blocks;
    for (size_t i = 0; i < kCount; ++i) {
      const size_t size = 16 + (i % 4) * 32;
      auto* bytes = static_cast<unsigned char*>(SmallBlockPool::allocate(size));
      std::memset(bytes, static_cast<int>(i & 0xff), size);
      blocks.push_back({bytes, size});
    }
    for (size_t i = 0; i < kCount; ++i) {
      for (size_t j = 0; j < blocks[i].size; ++j) ASSERT_EQ(blocks[i].bytes[j], static_cast<unsigned char>(i & 0xff));
    }
    for (const Block& b : blocks) SmallBlockPool::release(b.bytes, b.size);
  }
}

}  // namespace
}  // namespace tovin::small_block_pool_test
