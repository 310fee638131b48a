/*
 * Checks that growing a SegmentedArray leaves earlier elements at their addresses, and that moving
 * the whole array hands its elements over, so each is destroyed once, in index order, by whichever
 * array holds them last.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// Counts its destructions into a shared log.
struct Tracked {
  std::vector<int>* log;
  int id;
  Tracked(std::vector<int>* log, int id) : log(log), id(id) {}
  // A moved-from object has a null log and records nothing when destroyed, so each id can be
  // logged just once.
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
    // Neither move may destroy a live element; the log fills when `array`, the last holder, leaves
    // this scope.
    EXPECT_TRUE(log.empty());
  }
  ASSERT_EQ(log.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(log[i], i);
}

}  // namespace
}  // namespace tovin::segmented_array_test
