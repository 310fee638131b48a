#pragma once
// UniqueIdSet, a set of complex-selector ids kept as bit pages.
#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "selector/extend/extension_map.h"
#include "utils/shortcuts.h"

namespace tovin {

// A set of complex-selector ids. Ids come from one counter, so those of one compilation lie
// close together: they are kept as bits in pages of 512 consecutive ids (one cache line each),
// found through a small hash map. Sequential ids share pages, so membership tests stay in cache;
// sparse or wrapped-around ids only cost a page each.
//
// Shortcut: the page met last answers without the map while ids run along one page; with
// shortcuts off every test goes to the map. Compared by
// tests/selector/extend/extend_shortcuts_test.cpp, whose stylesheets run through it both ways.
class UniqueIdSet {
 public:
  explicit UniqueIdSet(uint64_t seed) : pages_(0, UniqueIdHash{seed}) {}

  void insert(uint32_t id) {
    uint64_t& word = page_for(id)[(id % kPageBits) / 64];
    uint64_t bit = uint64_t{1} << (id % 64);
    if (!(word & bit)) {
      word |= bit;
      ++size_;
    }
  }
  bool contains(uint32_t id) const {
    const Page* page = find_page(id);
    return page && ((*page)[(id % kPageBits) / 64] >> (id % 64)) & 1;
  }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

 private:
  static constexpr uint32_t kPageBits = 512;
  using Page = std::array<uint64_t, kPageBits / 64>;

  Page& page_for(uint32_t id) {
    uint32_t number = id / kPageBits;
    if (shortcuts_on() && last_ && last_number_ == number) return *last_;
    last_number_ = number;
    last_ = &pages_[number];  // zero-filled when new; map nodes never move
    return *last_;
  }
  const Page* find_page(uint32_t id) const {
    uint32_t number = id / kPageBits;
    if (shortcuts_on() && last_ && last_number_ == number) return last_;
    auto found = pages_.find(number);
    if (found == pages_.end()) return nullptr;
    // Tests run along the ids too (a pass over rules registered in order).
    last_number_ = number;
    last_ = const_cast<Page*>(&found->second);
    return last_;
  }

  std::unordered_map<uint32_t, Page, UniqueIdHash> pages_;
  // The page met last, by insertion or test; map nodes never move, and pages are never dropped.
  mutable Page* last_ = nullptr;
  mutable uint32_t last_number_ = 0;
  size_t size_ = 0;
};

}  // namespace tovin
