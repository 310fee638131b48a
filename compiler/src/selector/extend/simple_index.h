#pragma once
// SimpleIndex, the extension store's table from simple selectors to its records.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "selector/selector_hash.h"
#include "selector/simple.h"
#include "utils/segmented_array.h"
#include "utils/shortcuts.h"

namespace tovin {

// Structural equality of simple selectors, with the kinds that are a name compared in place.
inline bool same_simple(const SimpleSelector& a, const SimpleSelector& b) {
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case SimpleSelector::Kind::Class:
      return a.as_class().name == b.as_class().name;
    case SimpleSelector::Kind::Id:
      return a.as_id().name == b.as_id().name;
    case SimpleSelector::Kind::Placeholder:
      return a.as_placeholder().name == b.as_placeholder().name;
    default:
      return a.equals(b);
  }
}

// Simple selector -> one record of the extension store. The store looks up a simple selector for
// every rule it registers and files, so the index is one array of small slots probed in place
// (open addressing: a lookup reads one or two cache lines, not a chain of nodes), and the
// records sit in an append-only segmented array, so a record keeps its address for the index's
// lifetime: the store may hold a reference to one while it adds others. Nothing is ever removed.
//
// Two shortcuts stand beside the hashed slots, the general lookup, and find the same records
// (an index lives within one compile, so the switch is the same for all its lookups):
// - classes, ids and placeholders, nearly every selector looked up, are found by their interned
//   key: keys are small integers, so a table of entries by key (one per kind) answers with a
//   few loads and no hashing, and a new record takes no probe;
// - runs of lookups of one selector (rules of one class filed in a row), or of two taking turns
//   (a target and its extender, as an `@extend` records them), are answered by the last two
//   entries made or found through operator[] (find(), mostly asked of names with no record,
//   goes to the tables at once).
// With shortcuts off every selector is hashed and looked up in the slots. Compared by
// tests/selector/extend/extend_shortcuts_test.cpp, whose stylesheets run through it both ways.
template <class Record>
class SimpleIndex {
 public:
  explicit SimpleIndex(uint64_t seed) : hash_{seed} {}
  SimpleIndex(SimpleIndex&& other) noexcept
      : hash_(other.hash_), slots_(std::move(other.slots_)), hashed_(std::exchange(other.hashed_, 0)),
        entries_(std::move(other.entries_)), last_(std::exchange(other.last_, nullptr)),
        before_last_(std::exchange(other.before_last_, nullptr)) {
    for (int k = 0; k < kNamedKinds; ++k) named_[k] = std::move(other.named_[k]);
  }
  SimpleIndex& operator=(SimpleIndex&& other) noexcept {
    hash_ = other.hash_;
    slots_ = std::move(other.slots_);
    hashed_ = std::exchange(other.hashed_, 0);
    for (int k = 0; k < kNamedKinds; ++k) named_[k] = std::move(other.named_[k]);
    entries_ = std::move(other.entries_);
    last_ = std::exchange(other.last_, nullptr);
    before_last_ = std::exchange(other.before_last_, nullptr);
    return *this;
  }

  uint32_t size() const { return entries_.size(); }

  Record* find(const SimpleSelector& simple) {
    const SimpleIndex& self = *this;
    return const_cast<Record*>(self.find(simple));
  }
  const Record* find(const SimpleSelector& simple) const {
    if (const KeyTable* table = table_of(simple)) {
      const Entry* entry = table->get(name_of(simple).key());
      return entry ? &entry->record : nullptr;
    }
    if (const Entry* recent = find_recent(simple)) return &recent->record;
    const Entry* entry = find_entry(simple, hash_of(simple));
    return entry ? &entry->record : nullptr;
  }

  // find() and operator[] of the class, id or placeholder selector of `kind` and `name`, which
  // are made a selector only for a new record.
  const Record* find_named(SimpleSelector::Kind kind, InternedString name) const {
    if (!shortcuts_on()) return find(named_selector(kind, name));
    const Entry* entry = named_[named_index(kind)].get(name.key());
    return entry ? &entry->record : nullptr;
  }
  [[gnu::always_inline]] Record& named(SimpleSelector::Kind kind, InternedString name) {
    if (!shortcuts_on()) return find_or_add(named_selector(kind, name));
    // Rules of one name are often filed in a row.
    if (last_ && last_->key.kind() == kind && name_of(last_->key) == name) return last_->record;
    Entry*& entry = named_[named_index(kind)].at(name.key());
    if (!entry) entry = &entries_.emplace_back(named_selector(kind, name));
    remember(entry);
    return entry->record;
  }

  // The record of `simple`, made empty if it has none.
  Record& operator[](const SimpleSelector& simple) {
    if (const Entry* recent = find_recent(simple)) return const_cast<Entry*>(recent)->record;
    return find_or_add(simple);
  }

 private:
  // operator[] past the recent entries, kept out of line so that runs of one selector pay for
  // the two comparisons alone.
  // The slots grow first (a lookup at the threshold grows them one entry early), so that a new
  // entry takes the free slot its one probe ended at.
  [[gnu::noinline]] Record& find_or_add(const SimpleSelector& simple) {
    if (KeyTable* table = table_of(simple)) {
      Entry*& entry = table->at(name_of(simple).key());
      if (!entry) entry = &entries_.emplace_back(simple);
      remember(entry);
      return entry->record;
    }
    const uint64_t hash = hash_of(simple);
    if (2 * (size_t{hashed_} + 1) > slots_.size()) grow();
    const size_t mask = slots_.size() - 1;
    size_t i = tag_of(hash) & mask;
    for (;; i = (i + 1) & mask) {
      const Slot slot = slots_[i];
      if (slot.entry == 0) break;
      if (slot.tag != tag_of(hash)) continue;
      Entry& entry = entries_[slot.entry - 1];
      if (same_simple(entry.key, simple)) {
        remember(&entry);
        return entry.record;
      }
    }
    Entry& entry = entries_.emplace_back(simple);
    slots_[i] = Slot{tag_of(hash), entries_.size()};
    ++hashed_;
    remember(&entry);
    return entry.record;
  }

  struct Entry {
    explicit Entry(const SimpleSelector& k) : key(k) {}
    SimpleSelector key;
    Record record{};
  };
  // An empty slot has entry 0; else entry is the index of the entry plus one, and tag the low
  // half of its hash, which settles most mismatches without reading the entry and places the
  // entry again when the slots grow (there are fewer than 2^32 of them), so that growing reads
  // no entry: entries are large and scattered, and reading each of them missed the cache.
  struct Slot {
    uint32_t tag = 0;
    uint32_t entry = 0;
  };

  static uint32_t tag_of(uint64_t hash) { return static_cast<uint32_t>(hash); }

  // The entries (null: none) by interned key, in pages made as keys reach them, so that an
  // index holding a few names of high keys stays small.
  class KeyTable {
   public:
    const Entry* get(uint32_t key) const {
      const size_t page = key >> kPageBits;
      if (page >= pages_.size() || !pages_[page]) return nullptr;
      return pages_[page][key & kPageMask];
    }
    Entry*& at(uint32_t key) {
      const size_t page = key >> kPageBits;
      if (page >= pages_.size() || !pages_[page]) [[unlikely]] add_page(page);
      return pages_[page][key & kPageMask];
    }

   private:
    [[gnu::noinline]] void add_page(size_t page) {
      if (page >= pages_.size()) pages_.resize(page + 1);
      if (!pages_[page]) pages_[page] = std::make_unique<Entry*[]>(size_t{1} << kPageBits);  // null
    }

    static constexpr uint32_t kPageBits = 8;
    static constexpr uint32_t kPageMask = (uint32_t{1} << kPageBits) - 1;
    std::vector<std::unique_ptr<Entry*[]>> pages_;
  };
  static constexpr int kNamedKinds = 3;

  // The table of a class, id or placeholder; null for any other kind.
  KeyTable* table_of(const SimpleSelector& simple) {
    const SimpleIndex& self = *this;
    return const_cast<KeyTable*>(self.table_of(simple));
  }
  const KeyTable* table_of(const SimpleSelector& simple) const {
    if (!shortcuts_on()) return nullptr;
    switch (simple.kind()) {
      case SimpleSelector::Kind::Class:
        return &named_[0];
      case SimpleSelector::Kind::Id:
        return &named_[1];
      case SimpleSelector::Kind::Placeholder:
        return &named_[2];
      default:
        return nullptr;
    }
  }
  static size_t named_index(SimpleSelector::Kind kind) {
    return kind == SimpleSelector::Kind::Class ? 0 : kind == SimpleSelector::Kind::Id ? 1 : 2;
  }
  static SimpleSelector named_selector(SimpleSelector::Kind kind, InternedString name) {
    if (kind == SimpleSelector::Kind::Class) return ClassSelector{name};
    if (kind == SimpleSelector::Kind::Id) return IdSelector{name};
    return PlaceholderSelector{name};
  }
  // The name of a selector that table_of() gives a table.
  static InternedString name_of(const SimpleSelector& simple) {
    switch (simple.kind()) {
      case SimpleSelector::Kind::Class:
        return simple.as_class().name;
      case SimpleSelector::Kind::Id:
        return simple.as_id().name;
      default:
        return simple.as_placeholder().name;
    }
  }

  // The other kinds, hashed in full.
  uint64_t hash_of(const SimpleSelector& simple) const { return hash_(simple); }

  const Entry* find_entry(const SimpleSelector& simple, uint64_t hash) const {
    if (slots_.empty()) return nullptr;
    const size_t mask = slots_.size() - 1;
    for (size_t i = tag_of(hash) & mask;; i = (i + 1) & mask) {
      const Slot slot = slots_[i];
      if (slot.entry == 0) return nullptr;
      if (slot.tag != tag_of(hash)) continue;
      const Entry& entry = entries_[slot.entry - 1];
      if (same_simple(entry.key, simple)) {
        // Entries live in the array's own storage, never in a const object.
        remember(const_cast<Entry*>(&entry));
        return &entry;
      }
    }
  }

  // One of the last two entries found or made, if it is that of `simple`.
  const Entry* find_recent(const SimpleSelector& simple) const {
    if (!shortcuts_on()) return nullptr;
    if (last_ && same_simple(last_->key, simple)) return last_;
    if (before_last_ && same_simple(before_last_->key, simple)) {
      std::swap(last_, before_last_);
      return last_;
    }
    return nullptr;
  }
  void remember(Entry* entry) const {
    before_last_ = last_;
    last_ = entry;
  }

  // Puts the slot in the first free one of its probe sequence.
  void place(Slot slot) {
    const size_t mask = slots_.size() - 1;
    size_t i = slot.tag & mask;
    while (slots_[i].entry != 0) i = (i + 1) & mask;
    slots_[i] = slot;
  }

  // Doubles the slots (at most half of them are used), placing every entry again by its tag.
  void grow() {
    std::vector<Slot> old(slots_.empty() ? 16 : 2 * slots_.size());
    old.swap(slots_);
    for (const Slot& slot : old) {
      if (slot.entry != 0) place(slot);
    }
  }

  SimpleSelectorHash hash_;
  // The slots of the selectors of other kinds, and how many of those there are.
  std::vector<Slot> slots_;
  uint32_t hashed_ = 0;
  KeyTable named_[kNamedKinds];
  SegmentedArray<Entry> entries_;
  // The entries found or made last and the one before.
  mutable Entry* last_ = nullptr;
  mutable Entry* before_last_ = nullptr;
};

}  // namespace tovin
