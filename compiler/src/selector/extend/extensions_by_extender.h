#pragma once
// The extensions of one target by extender, in recorded order.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

#include "selector/extend/extension.h"
#include "selector/selector_hash.h"
#include "utils/rc.h"
#include "utils/shortcuts.h"
#include "utils/small_block_allocator.h"

namespace tovin {

// The extensions of one target, by extender, in the order they were recorded: that order is the
// order of the alternatives in the output. Most targets have one extender or a few, and one such
// map is made for every target: its entries sit in one vector, searched in order, so that a map
// costs one allocation when its first entry comes, from the small-block pool.
//
// Two shortcuts, each gated on shortcuts_on() and compared with the general steps by
// tests/selector/extend/extend_shortcuts_test.cpp:
// - beside the search in order (the general lookup, which alone runs with shortcuts off), a
//   target with many extenders gets a hash index of its entries (positions in open addressing),
//   so that recording stays linear;
// - the entries may end in a tail taken from another target's map: its first entries as they
//   were when the tail was set, each with its extender alone (given a line break where the tail
//   says so) and the other fields of the tail's model. Targets that extend each other in a chain
//   take each other's extensions this way (ExtensionStore::record_by_tail, the only setter), and
//   the tail becomes entries of its own only when it is read.
class ExtensionsByExtender {
 public:
  using Entry = std::pair<ComplexSelector, Extension>;

  explicit ExtensionsByExtender(ComplexSelectorHash hash) : hash_(hash) {}

  size_t size() const { return entries_.size() + (tail_ ? tail_->count : 0); }
  bool empty() const { return size() == 0; }
  const Entry* begin() const {
    settle();
    return entries_.data();
  }
  const Entry* end() const {
    settle();
    return entries_.data() + entries_.size();
  }

  // Ends the entries with the first `count` of `source`'s, each with `model`'s fields but its
  // extender and specificity, and a line break if `line_break` or its own extender has one.
  // The caller sees to it that the taken extenders differ from each other and from the entries.
  void set_tail(const ExtensionsByExtender& source, uint32_t count, bool line_break, Extension model) {
    settle();
    if (plain_prefix() == entries_.size()) plain_ += std::min<size_t>(count, source.plain_prefix());
    checked_ = entries_.size() + count;
    tail_ = Rc<const Tail>::make(&source, count, line_break, std::move(model));
  }
  bool has_tail() const { return static_cast<bool>(tail_); }
  // How many entries from the first on have an extender that is written without any check that
  // could fail: no selector pseudo, no parent selector.
  size_t plain_prefix() const {
    // Each entry is looked at once; a tail was counted when it was set.
    if (plain_ == checked_) {
      while (checked_ < entries_.size() && is_plain(entries_[checked_].first)) ++checked_;
      plain_ = checked_;
      if (checked_ < entries_.size()) ++checked_;
    }
    return plain_;
  }

  // Calls f(extender, line_break) for each of the first `count` entries, where line_break is
  // what the entry's extender would be given on top of its own, without settling any tail.
  template <class F>
  void each_extender(size_t count, bool line_break, F&& f) const {
    for (const ExtensionsByExtender* at = this; count;) {
      const size_t own = std::min(count, at->entries_.size());
      for (size_t i = 0; i < own; ++i) f(at->entries_[i].second.extender, line_break);
      count -= own;
      if (!count || !at->tail_) return;
      line_break = line_break || at->tail_->line_break;
      count = std::min<size_t>(count, at->tail_->count);
      at = at->tail_->source;
    }
  }

  // Makes the tail entries of their own.
  void settle() const {
    if (tail_) settle_tail();
  }

  // The entry whose extender equals `extender` (ids aside), or null.
  Entry* find(const ComplexSelector& extender) {
    const ExtensionsByExtender& self = *this;
    return const_cast<Entry*>(self.find(extender));
  }
  const Entry* find(const ComplexSelector& extender) const {
    settle();
    if (index_.empty() || !shortcuts_on()) {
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
  void insert(Entry&& entry) {
    if (find(entry.first)) return;
    append(std::move(entry));
  }
  // The same with the entry made in place.
  void insert(const ComplexSelector& extender, Extension&& extension) {
    if (find(extender)) return;
    entries_.emplace_back(std::piecewise_construct, std::forward_as_tuple(extender),
                          std::forward_as_tuple(std::move(extension)));
    index_last();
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

  // Shared by copies of the map, which copy it often.
  struct Tail : RcObject {
    Tail(const ExtensionsByExtender* s, uint32_t c, bool l, Extension m)
        : source(s), count(c), line_break(l), model(std::move(m)) {}
    const ExtensionsByExtender* source;
    uint32_t count;
    bool line_break;
    Extension model;
  };

  [[gnu::noinline]] void settle_tail() const {
    const Rc<const Tail> held = std::move(tail_);
    const Tail& tail = *held;
    entries_.reserve(entries_.size() + tail.count);
    tail.source->each_extender(tail.count, tail.line_break, [&](const ComplexSelector& taken, bool line_break) {
      ComplexSelector extender(taken.components, line_break || taken.line_break);
      Extension extension = tail.model;
      extension.extender = extender;
      extension.specificity = extender.specificity().max;
      append(Entry{std::move(extender), std::move(extension)});
    });
  }

  static bool is_plain(const ComplexSelector& extender) {
    for (const ComplexSelectorComponent& component : extender.components) {
      for (const SimpleSelector& simple : component.compound().components()) {
        if (simple.kind() == SimpleSelector::Kind::Parent) return false;
        if (const Pseudo* pseudo = simple.if_pseudo(); pseudo && pseudo->has_selector()) return false;
      }
    }
    return true;
  }

  void append(Entry&& entry) const {
    entries_.push_back(std::move(entry));
    index_last();
  }
  // Indexes the last entry, once there are more than are searched in order.
  void index_last() const {
    if (!shortcuts_on()) {
      // Dropped, so that it is rebuilt whole rather than go stale while the switch is off.
      index_.clear();
      return;
    }
    if (entries_.size() <= kUnindexed) return;
    if (2 * entries_.size() > index_.size()) {
      // Rebuilt at twice the size: at most half of the slots are used.
      index_.assign(index_.empty() ? 4 * kUnindexed : 2 * index_.size(), 0);
      for (uint32_t n = 0; n < entries_.size(); ++n) place(n);
    } else {
      place(static_cast<uint32_t>(entries_.size() - 1));
    }
  }
  void place(uint32_t n) const {
    const size_t mask = index_.size() - 1;
    size_t i = hash_(entries_[n].first) & mask;
    while (index_[i] != 0) i = (i + 1) & mask;
    index_[i] = n + 1;
  }

  ComplexSelectorHash hash_;
  // Mutable: reading a tail makes it entries of its own.
  mutable std::vector<Entry, SmallBlockAllocator<Entry>> entries_;
  // Empty, or a power of two of slots: 0 is free, else an entry's position plus one.
  mutable std::vector<uint32_t> index_;
  mutable Rc<const Tail> tail_;
  // Of the first `checked_` entries (the tail's included), how many from the first on are plain;
  // fewer than checked_ once one is not.
  mutable size_t plain_ = 0;
  mutable size_t checked_ = 0;
};

}  // namespace tovin
