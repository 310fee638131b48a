#pragma once
// ScopeMap: the table of names to values of one scope, and the registry that empties them all.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "interner/interner.h"
#include "utils/rc.h"
#include "utils/shortcuts.h"

namespace tovin {

class ScopeMapRegistry;

// What the registry needs of every scope map, whatever it holds: a place in the list of live
// maps, and a way to drop its contents.
class ScopeMapBase : public RcObject {
 public:
  ScopeMapBase(const ScopeMapBase&) = delete;
  ScopeMapBase& operator=(const ScopeMapBase&) = delete;
  ~ScopeMapBase() override;

 protected:
  ScopeMapBase() = default;
  // Drops every entry. Destroying them may free closures, and with them other maps.
  virtual void release_contents() = 0;

 private:
  friend class ScopeMapRegistry;
  ScopeMapRegistry* registry_ = nullptr;
  ScopeMapBase* prev_ = nullptr;
  ScopeMapBase* next_ = nullptr;
};

// The scope maps of one compilation that are still alive, linked through the maps themselves
// (adding and dropping a map costs nothing more). A closure stored in a scope holds the
// environment that holds the scope, so such cycles never free themselves: `release_all`, run
// when the compilation ends, empties every live map and so breaks them all.
class ScopeMapRegistry : public RcObject {
 public:
  ScopeMapRegistry() = default;
  ScopeMapRegistry(const ScopeMapRegistry&) = delete;
  ScopeMapRegistry& operator=(const ScopeMapRegistry&) = delete;
  // Maps that outlive the registry are detached, not emptied.
  ~ScopeMapRegistry() override;

  void add(ScopeMapBase& map);
  void remove(ScopeMapBase& map);
  // Empties every live map. Maps freed meanwhile leave the list themselves.
  void release_all();

  // Counts the new names put in variable maps that more than one stack of scopes holds, past
  // the global one: such a name may hide a variable that another stack has found farther out.
  uint64_t shared_names() const { return shared_names_; }
  void note_shared_name() { ++shared_names_; }
  // Count the variable maps, and the function and mixin maps, made in a scope past the global
  // one that other scopes may lie within (one that is not the innermost of the stack making the
  // map, or that is held twice): until the next, a scope that was found without such a map
  // stays without (see Scopes' remembered outer scopes).
  uint64_t enclosing_variable_maps() const { return enclosing_variable_maps_; }
  void note_enclosing_variable_map() { ++enclosing_variable_maps_; }
  uint64_t enclosing_callable_maps() const { return enclosing_callable_maps_; }
  void note_enclosing_callable_map() { ++enclosing_callable_maps_; }

 private:
  ScopeMapBase* head_ = nullptr;
  uint64_t shared_names_ = 0;
  uint64_t enclosing_variable_maps_ = 0;
  uint64_t enclosing_callable_maps_ = 0;
};

// One scope of variables, functions or mixins: names to `T` (a value or a handle). The entries
// sit in an array in the order they came (a removal moves the last one into the gap), and a
// name is found by a search along it.
//
// Shortcut: the hashed index, beside that search. A larger scope (a framework's globals run to
// a thousand) keeps an index from name to position, so that lookups cost the same at any size;
// `position` reads it while shortcuts_on() and searches the array otherwise, which finds the
// same entry, names being unique in a map. The index is kept up to date whatever the switch.
// Compared with the search by compiler/tests/evaluate/scope_map_test.cpp and
// compiler/tests/differential/.
template <class T>
class ScopeMap final : public ScopeMapBase {
 public:
  struct Entry {
    // Spelt out so that emplace_back builds the entry in place under every compiler.
    Entry(Identifier entry_name, T&& entry_value) : name(entry_name), value(std::move(entry_value)) {}
    Identifier name;
    T value;
  };

  const T* find(Identifier name) const {
    const uint32_t at = position(name);
    return at == kAbsent ? nullptr : &entries_[at].value;
  }
  bool contains(Identifier name) const { return position(name) != kAbsent; }

  // Sets `name` to `value` and gives the value it had before, if any.
  std::optional<T> insert(Identifier name, T value) {
    const uint32_t at = position(name);
    if (at != kAbsent) return std::exchange(entries_[at].value, std::move(value));
    append(name, std::move(value));
    return std::nullopt;
  }

  // Sets `name` to `value`, the value it had dropped; true when the name is new here.
  bool set(Identifier name, T&& value) {
    const uint32_t at = position(name);
    if (at != kAbsent) {
      entries_[at].value = std::move(value);
      return false;
    }
    append(name, std::move(value));
    return true;
  }

  // Where the entry of `name` sits, or npos.
  static constexpr uint32_t npos = UINT32_MAX;
  uint32_t find_position(Identifier name) const { return position(name); }
  // The value at `at` when that entry is still the one of `name`; null otherwise. A position
  // found earlier stays good until the entry moves, which this check sees.
  T* value_at(uint32_t at, Identifier name) {
    return at < entries_.size() && entries_[at].name == name ? &entries_[at].value : nullptr;
  }
  const T* value_at(uint32_t at, Identifier name) const {
    return at < entries_.size() && entries_[at].name == name ? &entries_[at].value : nullptr;
  }
  T& value_at(uint32_t at) { return entries_[at].value; }
  const T& value_at(uint32_t at) const { return entries_[at].value; }

  // The value of `name`, to change in place; null when absent.
  T* find_mutable(Identifier name) {
    const uint32_t at = position(name);
    return at == kAbsent ? nullptr : &entries_[at].value;
  }

  std::optional<T> remove(Identifier name) {
    const uint32_t at = position(name);
    if (at == kAbsent) return std::nullopt;
    T old = std::move(entries_[at].value);
    drop(at);
    return old;
  }

  // Drops the entry of `name`, if any, without handing its value out.
  bool erase(Identifier name) {
    const uint32_t at = position(name);
    if (at == kAbsent) return false;
    drop(at);
    return true;
  }

  // Drops every entry but keeps the room they took, for the map to be filled again.
  void clear() {
    entries_.clear();
    slots_.clear();
    slot_bits_ = 0;
  }

  // The entries in no particular order: for callers that look at each one on its own.
  const std::vector<Entry>& entries() const { return entries_; }
  // The entries in interned order of their names, the order a module lists its members in.
  std::vector<const Entry*> entries_in_name_order() const {
    std::vector<const Entry*> out;
    out.reserve(entries_.size());
    for (const Entry& entry : entries_) out.push_back(&entry);
    std::sort(out.begin(), out.end(), [](const Entry* a, const Entry* b) { return a->name.key() < b->name.key(); });
    return out;
  }
  size_t size() const { return entries_.size(); }

 private:
  static constexpr uint32_t kAbsent = npos;
  // Up to this many entries a search along the array beats hashing.
  static constexpr size_t kSearchedSize = 8;
  static constexpr size_t kFirstCapacity = 4;

  // Where the entry of `name` sits, or kAbsent.
  uint32_t position(Identifier name) const {
    if (slots_.empty() || !shortcuts_on()) {
      for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].name == name) return static_cast<uint32_t>(i);
      }
      return kAbsent;
    }
    for (size_t slot = home_slot(name);; slot = (slot + 1) & (slots_.size() - 1)) {
      const uint32_t held = slots_[slot];
      if (held == 0) return kAbsent;
      if (entries_[held - 1].name == name) return held - 1;
    }
  }

  // Index slots hold a position plus one (0 is an empty slot); their number is a power of two
  // at least twice the entries, so probes stay short and always end at an empty slot.
  size_t home_slot(Identifier name) const {
    return (static_cast<uint64_t>(name.key()) * 0x9E3779B97F4A7C15ull) >> (64 - slot_bits_);
  }
  // A new entry at the end, indexed.
  void append(Identifier name, T&& value) {
    // The usual scope: a few names, searched along the array, in room already made.
    if (slots_.empty() && entries_.size() < kSearchedSize && entries_.size() < entries_.capacity()) {
      entries_.emplace_back(name, std::move(value));
      return;
    }
    append_growing(name, std::move(value));
  }
  // The rest: the first name, growth, or an index to keep.
  [[gnu::noinline]] void append_growing(Identifier name, T&& value) {
    // A scope usually holds a few names: room for them at once, not one growth per name.
    if (entries_.capacity() == 0) entries_.reserve(kFirstCapacity);
    entries_.emplace_back(name, std::move(value));
    if (entries_.size() * 2 > slots_.size()) {
      if (entries_.size() > kSearchedSize) rebuild_index();
    } else {
      index_last();
    }
  }
  void index_last() {
    if (slots_.empty()) return;
    const uint32_t last = static_cast<uint32_t>(entries_.size() - 1);
    size_t slot = home_slot(entries_[last].name);
    while (slots_[slot] != 0) slot = (slot + 1) & (slots_.size() - 1);
    slots_[slot] = last + 1;
  }
  void rebuild_index() {
    slots_.clear();
    if (entries_.size() <= kSearchedSize) return;
    slot_bits_ = 4;
    while ((size_t{1} << slot_bits_) < entries_.size() * 4) ++slot_bits_;
    slots_.assign(size_t{1} << slot_bits_, 0);
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
      size_t slot = home_slot(entries_[i].name);
      while (slots_[slot] != 0) slot = (slot + 1) & (slots_.size() - 1);
      slots_[slot] = static_cast<uint32_t>(i + 1);
    }
  }
  // Removals are rare (an import hiding names): the index is simply built again.
  void drop(uint32_t at) {
    if (at + 1 != entries_.size()) entries_[at] = std::move(entries_.back());
    entries_.pop_back();
    rebuild_index();
  }

  void release_contents() override {
    std::vector<Entry> dropped;
    dropped.swap(entries_);
    slots_.clear();
  }

  std::vector<Entry> entries_;
  std::vector<uint32_t> slots_;
  unsigned slot_bits_ = 0;
};

}  // namespace tovin
