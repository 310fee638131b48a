#pragma once
// KeywordMap, keyword arguments by name in the order they were passed.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "interner/interner.h"
#include "utils/shortcuts.h"
#include "value/sass_value.h"

namespace tovin {

// Entries in one vector, which an empty map does not allocate (most calls pass no keyword at
// all) and which a handful of names, the usual count, searches fastest in a line.
//
// Shortcut: past kIndexedFrom entries a table of positions by name keeps a lookup constant, so
// that a call with thousands of keywords stays linear. It stands beside the general lookup, the
// scan of the entries in order in `position`, and applies only while the switch is on; with it
// off every lookup scans, and a map changed meanwhile drops its table rather than let it go
// stale. Compared with the scan by compiler/tests/value/keyword_map_test.cpp and by the
// differential test (compiler/tests/differential/).
class KeywordMap {
 public:
  using value_type = std::pair<Identifier, SassValue>;

  // An entry's place: `->first` is the name, `->second` (or `value()`) the value.
  template <class Entry>
  class Iter {
   public:
    using value_type = KeywordMap::value_type;
    using difference_type = std::ptrdiff_t;
    using reference = Entry&;
    using pointer = Entry*;

    Iter() = default;
    explicit Iter(Entry* at) : at_(at) {}
    // A mutable place reads as a constant one.
    operator Iter<const Entry>() const { return Iter<const Entry>(at_); }

    Entry& operator*() const { return *at_; }
    Entry* operator->() const { return at_; }
    auto& value() const { return at_->second; }
    Iter& operator++() {
      ++at_;
      return *this;
    }
    Iter operator++(int) { return Iter(at_++); }
    friend bool operator==(Iter, Iter) = default;

   private:
    friend class KeywordMap;
    Entry* at_ = nullptr;
  };
  using iterator = Iter<value_type>;
  using const_iterator = Iter<const value_type>;

  KeywordMap() = default;
  // The entries in their order; a repeated name keeps its first value.
  KeywordMap(std::initializer_list<value_type> entries) {
    for (const value_type& entry : entries) emplace(entry.first, entry.second);
  }

  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }
  void reserve(size_t n) { entries_.reserve(n); }
  void clear() {
    entries_.clear();
    index_.clear();
  }

  iterator begin() { return iterator(entries_.data()); }
  iterator end() { return iterator(entries_.data() + entries_.size()); }
  const_iterator begin() const { return const_iterator(entries_.data()); }
  const_iterator end() const { return const_iterator(entries_.data() + entries_.size()); }
  // The entry at `n` in the order of insertion.
  iterator nth(size_t n) { return iterator(entries_.data() + n); }
  const_iterator nth(size_t n) const { return const_iterator(entries_.data() + n); }

  iterator find(Identifier name) { return nth(position(name)); }
  const_iterator find(Identifier name) const { return nth(position(name)); }
  bool contains(Identifier name) const { return position(name) != entries_.size(); }

  // A new name goes last; a name already there keeps its place and takes the value.
  std::pair<iterator, bool> insert_or_assign(Identifier name, SassValue value) {
    size_t at = position(name);
    if (at != entries_.size()) {
      entries_[at].second = std::move(value);
      return {nth(at), false};
    }
    append(name, std::move(value));
    return {nth(at), true};
  }
  // A new name goes last; a name already there keeps its value.
  std::pair<iterator, bool> emplace(Identifier name, SassValue value) {
    size_t at = position(name);
    if (at != entries_.size()) return {nth(at), false};
    append(name, std::move(value));
    return {nth(at), true};
  }
  // Removes one entry, keeping the order of the others; the place after it is returned.
  iterator erase(const_iterator it);

 private:
  static constexpr size_t kIndexedFrom = 16;

  // The place of `name`, or size() when it is absent.
  size_t position(Identifier name) const {
    if (shortcuts_on() && !index_.empty()) return indexed_position(name);
    for (size_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i].first == name) return i;
    }
    return entries_.size();
  }
  void append(Identifier name, SassValue value) {
    entries_.emplace_back(name, std::move(value));
    if (!shortcuts_on()) {
      index_.clear();
      return;
    }
    if (!index_.empty() || entries_.size() >= kIndexedFrom) index_last();
  }

  size_t indexed_position(Identifier name) const;
  // Enters the last entry in the table, making or growing the table as needed.
  void index_last();
  void rebuild_index();

  std::vector<value_type> entries_;
  // Open addressing, a power of two at least twice the entries: each slot holds a place plus
  // one, 0 when free. Empty while the map is small.
  std::vector<uint32_t> index_;
};

}  // namespace tovin
