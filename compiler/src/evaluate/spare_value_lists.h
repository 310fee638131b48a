#pragma once
// SpareValueLists: emptied lists of values, kept for the next calls' arguments.
#include <cstddef>
#include <utility>
#include <vector>

#include "value/sass_value.h"

namespace tovin {

// Lists of values that calls have finished with, emptied and kept with their room: the
// positional arguments of a call are gathered in one, so that once a few calls have ended a
// call allocates no list for them. Calls nest, so a few lists serve any depth that recurs.
class SpareValueLists {
 public:
  // Gives the empty `into` the room of a kept list, and room for `count` values in any case.
  void take(std::vector<SassValue>& into, size_t count) {
    if (!spare_.empty()) {
      into.swap(spare_.back());
      spare_.pop_back();
    }
    into.reserve(count);
  }
  // Keeps the room of `list`, emptied, unless it has none, is too large to hold on to, or
  // enough are kept.
  void give_back(std::vector<SassValue>& list) {
    if (list.capacity() == 0 || list.capacity() > kLargestKept || spare_.size() >= kKept) return;
    list.clear();
    spare_.push_back(std::move(list));
  }

 private:
  static constexpr size_t kKept = 16;
  static constexpr size_t kLargestKept = 64;
  std::vector<std::vector<SassValue>> spare_;
};

}  // namespace tovin
