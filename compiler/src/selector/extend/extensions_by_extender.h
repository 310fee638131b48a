#pragma once
// The extensions of one target by extender, in recorded order.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "selector/extend/extension.h"
#include "selector/selector_hash.h"

namespace tovin {

// The extensions of one target, by extender, in the order they were recorded: that order is the
// order of the alternatives in the output. Most targets have one extender or a few, and one such
// map is made for every target: its entries sit in one vector, searched in order, so that a map
// costs one allocation when its first entry comes. A target with many extenders gets a hash index
// of its entries (positions in open addressing), so that recording stays linear.
class ExtensionsByExtender {
 public:
  using Entry = std::pair<ComplexSelector, Extension>;

  explicit ExtensionsByExtender(ComplexSelectorHash hash) : hash_(hash) {}

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const Entry* begin() const { return entries_.data(); }
  const Entry* end() const { return entries_.data() + entries_.size(); }

  // The entry whose extender equals `extender` (ids aside), or null.
  Entry* find(const ComplexSelector& extender) {
    const ExtensionsByExtender& self = *this;
    return const_cast<Entry*>(self.find(extender));
  }
  const Entry* find(const ComplexSelector& extender) const {
    if (index_.empty()) {
      for (const Entry& entry : entries_) {
        if (entry.first.equals(extender)) return &entry;
      }
      return nullptr;
    }
    const uint64_t hash = hash_(extender);
    const size_t mask = index_.size() - 1;
    for (size_t i = hash & mask; index_[i] != 0; i = (i + 1) & mask) {
      const Entry& entry = entries_[index_[i] - 1];
      if (entry.first.equals(extender)) return &entry;
    }
    return nullptr;
  }

  // Appends the entry unless its extender has one.
  void insert(Entry entry) {
    if (find(entry.first)) return;
    append(std::move(entry));
  }
  void insert_or_assign(const ComplexSelector& extender, const Extension& extension) {
    if (Entry* existing = find(extender)) {
      existing->second = extension;
      return;
    }
    append(Entry{extender, extension});
  }

 private:
  // Up to this many entries are searched in order.
  static constexpr size_t kUnindexed = 8;

  void append(Entry entry) {
    entries_.push_back(std::move(entry));
    if (entries_.size() <= kUnindexed) return;
    if (2 * entries_.size() > index_.size()) {
      // Rebuilt at twice the size: at most half of the slots are used.
      index_.assign(index_.empty() ? 4 * kUnindexed : 2 * index_.size(), 0);
      for (uint32_t n = 0; n < entries_.size(); ++n) place(n);
    } else {
      place(static_cast<uint32_t>(entries_.size() - 1));
    }
  }
  void place(uint32_t n) {
    const size_t mask = index_.size() - 1;
    size_t i = hash_(entries_[n].first) & mask;
    while (index_[i] != 0) i = (i + 1) & mask;
    index_[i] = n + 1;
  }

  ComplexSelectorHash hash_;
  std::vector<Entry> entries_;
  // Empty, or a power of two of slots: 0 is free, else an entry's position plus one.
  std::vector<uint32_t> index_;
};

}  // namespace tovin
