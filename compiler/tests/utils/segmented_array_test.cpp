#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "utils/segment_pool.h"
#include "utils/segmented_array.h"

namespace tovin::segmented_array_test {
namespace {

TEST(SegmentedArray, ElementsKeepTheirPlaceAsTheArrayGrows) {
  SegmentedArray<std::string> array;
  std::vector<const std::string*> places;
  for (int i = 0; i < 5000; ++i) places.push_back(&array.emplace_back(std::to_string(i)));
  ASSERT_EQ(array.size(), 5000u);
  // Across every segment boundary (16, 48, 112, ...) each index reads its own element.
  for (uint32_t i = 0; i < 5000; ++i) {
    ASSERT_EQ(&array[i], places[i]) << i;
    ASSERT_EQ(array[i], std::to_string(i)) << i;
  }
}

// Large segments new from the allocator are mapped a window at a time, and the room for the next
// element ends at each window's end: elements of a size that does not divide a window, an array
// moved in the middle of one, and an array filled again from kept blocks all keep every element.
TEST(SegmentedArray, LargeSegmentsMappedByWindowsKeepEveryElement) {
  struct Wide {
    uint64_t words[5];
  };
  constexpr uint32_t kCount = 100000;  // 4 MB, through segments of 512 KB and more
  auto fill = [](SegmentedArray<Wide>& array, uint32_t from, uint32_t to) {
    for (uint32_t i = from; i < to; ++i) array.emplace_back(Wide{{i, i + 1, i + 2, i + 3, i + 4}});
  };
  auto check = [](const SegmentedArray<Wide>& array) {
    for (uint32_t i = 0; i < array.size(); ++i) {
      const Wide& w = array[i];
      ASSERT_TRUE(w.words[0] == i && w.words[4] == i + 4) << i;
    }
  };
  SegmentPool::release_kept();
  for (int round = 0; round < 2; ++round) {
    SegmentedArray<Wide> array;
    fill(array, 0, 30011);
    SegmentedArray<Wide> moved = std::move(array);
    fill(moved, 30011, kCount);
    ASSERT_EQ(moved.size(), kCount);
    check(moved);
  }
  SegmentPool::release_kept();
}

// Counts its destructions into a shared log.
struct Tracked {
  std::vector<int>* log;
  int id;
  Tracked(std::vector<int>* log, int id) : log(log), id(id) {}
  Tracked(Tracked&& o) noexcept : log(o.log), id(o.id) { o.log = nullptr; }
  ~Tracked() {
    if (log) log->push_back(id);
  }
};

TEST(SegmentedArray, DestroysEachElementOnceInIndexOrder) {
  std::vector<int> log;
  {
    SegmentedArray<Tracked> array;
    for (int i = 0; i < 100; ++i) array.emplace_back(&log, i);
    SegmentedArray<Tracked> moved = std::move(array);
    EXPECT_EQ(array.size(), 0u);
    EXPECT_EQ(moved.size(), 100u);
    EXPECT_EQ(moved[99].id, 99);
    array = std::move(moved);
    EXPECT_TRUE(log.empty());
  }
  ASSERT_EQ(log.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(log[i], i);
}

TEST(SegmentPool, LargeBlocksAreReusedUpToTheCap) {
  // Sizes are pooled rounded up to a power of two: 24 KiB and 32 KiB share a class.
  void* a = SegmentPool::allocate(24 << 10);
  size_t before = SegmentPool::cached_bytes();
  SegmentPool::release(a, 24 << 10);
  EXPECT_EQ(SegmentPool::cached_bytes(), before + (32 << 10));
  void* b = SegmentPool::allocate(32 << 10);
  EXPECT_EQ(b, a);
  EXPECT_EQ(SegmentPool::cached_bytes(), before);
  SegmentPool::release(b, 32 << 10);

  // Small blocks are not kept, and what would pass the cap goes back to the allocator.
  void* small = SegmentPool::allocate(100);
  SegmentPool::release(small, 100);
  std::vector<void*> big;
  for (size_t i = 0; i < SegmentPool::kMaxCachedBytes / (1 << 20) + 4; ++i) {
    big.push_back(SegmentPool::allocate(1 << 20));
  }
  for (void* p : big) SegmentPool::release(p, 1 << 20);
  EXPECT_LE(SegmentPool::cached_bytes(), SegmentPool::kMaxCachedBytes);

  // Arrays take their segments from the pool and give them back.
  {
    SegmentedArray<uint64_t> array;
    for (uint64_t i = 0; i < 100000; ++i) array.emplace_back(i);
    EXPECT_EQ(array[99999], 99999u);
  }
  EXPECT_LE(SegmentPool::cached_bytes(), SegmentPool::kMaxCachedBytes);
}

TEST(SegmentPool, EachThreadKeepsItsOwnBlocksUntilItEnds) {
  size_t here = SegmentPool::cached_bytes();
  // What the thread keeps goes back to the allocator when it ends (LeakSanitizer checks).
  std::thread([] {
    EXPECT_EQ(SegmentPool::cached_bytes(), 0u);
    void* block = SegmentPool::allocate(1 << 20);
    SegmentPool::release(block, 1 << 20);
    EXPECT_EQ(SegmentPool::cached_bytes(), size_t{1} << 20);
  }).join();
  EXPECT_EQ(SegmentPool::cached_bytes(), here);
}

}  // namespace
}  // namespace tovin::segmented_array_test
