#pragma once
// ScopeMap: the table of names to values of one scope, and the registry that empties them all.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "interner/interner.h"
#include "utils/rc.h"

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

 private:
  ScopeMapBase* head_ = nullptr;
};

// One scope of variables, functions or mixins: names to `T` (a value or a handle), walked in
// the interned order of the names. Held in a sorted array: scopes are small, lookup is a
// binary search that allocates nothing, and names usually arrive in interned order, so an
// insertion mostly appends.
template <class T>
class ScopeMap final : public ScopeMapBase {
 public:
  struct Entry {
    Identifier name;
    T value;
  };

  const T* find(Identifier name) const {
    auto it = lower(name);
    return it != entries_.end() && it->name == name ? &it->value : nullptr;
  }
  bool contains(Identifier name) const { return find(name) != nullptr; }

  // Sets `name` to `value` and gives the value it had before, if any.
  std::optional<T> insert(Identifier name, T value) {
    auto it = lower(name);
    if (it != entries_.end() && it->name == name) return std::exchange(it->value, std::move(value));
    // A scope usually holds a few names: room for them at once, not one growth per name.
    if (entries_.capacity() == 0) {
      entries_.reserve(kFirstCapacity);
      it = entries_.end();
    }
    entries_.insert(it, Entry{name, std::move(value)});
    return std::nullopt;
  }

  std::optional<T> remove(Identifier name) {
    auto it = lower(name);
    if (it == entries_.end() || it->name != name) return std::nullopt;
    T old = std::move(it->value);
    entries_.erase(it);
    return old;
  }

  // Drops the entry of `name`, if any, without handing its value out.
  bool erase(Identifier name) {
    auto it = lower(name);
    if (it == entries_.end() || it->name != name) return false;
    entries_.erase(it);
    return true;
  }

  // The entries in interned order of their names.
  const std::vector<Entry>& entries() const { return entries_; }
  size_t size() const { return entries_.size(); }

 private:
  typename std::vector<Entry>::const_iterator lower(Identifier name) const {
    if (!entries_.empty() && entries_.back().name.key() < name.key()) return entries_.end();
    return std::lower_bound(entries_.begin(), entries_.end(), name,
                            [](const Entry& e, Identifier n) { return e.name.key() < n.key(); });
  }
  typename std::vector<Entry>::iterator lower(Identifier name) {
    auto it = std::as_const(*this).lower(name);
    return entries_.begin() + (it - entries_.cbegin());
  }

  void release_contents() override {
    std::vector<Entry> dropped;
    dropped.swap(entries_);
  }

  static constexpr size_t kFirstCapacity = 4;
  std::vector<Entry> entries_;
};

}  // namespace tovin
