#include "value/keyword_map.h"

namespace tovin {
namespace {

// The slot a name starts its probe from: the key's bits spread by a multiplicative hash, whose
// upper half is the better mixed.
size_t keyword_slot(Identifier name, size_t mask) {
  return static_cast<size_t>((uint64_t{name.key()} * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

}  // namespace

KeywordMap::iterator KeywordMap::erase(const_iterator it) {
  size_t at = static_cast<size_t>(it.at_ - entries_.data());
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
  // The places after the entry moved down by one: the table is made again, or dropped once
  // the map is small. Erasing is already linear in the entries that move.
  if (!index_.empty()) rebuild_index();
  return nth(at);
}

size_t KeywordMap::indexed_position(Identifier name) const {
  const size_t mask = index_.size() - 1;
  for (size_t slot = keyword_slot(name, mask);; slot = (slot + 1) & mask) {
    uint32_t held = index_[slot];
    if (held == 0) return entries_.size();
    if (entries_[held - 1].first == name) return held - 1;
  }
}

void KeywordMap::index_last() {
  if (index_.size() < 2 * entries_.size()) {
    rebuild_index();
    return;
  }
  const size_t mask = index_.size() - 1;
  size_t slot = keyword_slot(entries_.back().first, mask);
  while (index_[slot] != 0) slot = (slot + 1) & mask;
  index_[slot] = static_cast<uint32_t>(entries_.size());
}

void KeywordMap::rebuild_index() {
  index_.clear();
  if (!shortcuts_on() || entries_.size() < kIndexedFrom) return;
  size_t slots = 2 * kIndexedFrom;
  while (slots < 2 * entries_.size()) slots *= 2;
  index_.assign(slots, 0);
  const size_t mask = slots - 1;
  for (size_t i = 0; i < entries_.size(); ++i) {
    size_t slot = keyword_slot(entries_[i].first, mask);
    while (index_[slot] != 0) slot = (slot + 1) & mask;
    index_[slot] = static_cast<uint32_t>(i + 1);
  }
}

}  // namespace tovin
