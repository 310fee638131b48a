#pragma once
// SassMap, the insertion-ordered map value keyed by Sass equality.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "source/source_span.h"
#include "utils/rc.h"
#include "utils/small_block_pool.h"
#include "value/sass_value.h"

namespace tovin {

struct MapEntry {
  SassValue key;
  SourceSpan key_span;
  SassValue value;
};

// A Sass map: entries in insertion order with keys unique under `SassValue::equals`.
class SassMap : public PooledRcObject {
 public:
  SassMap() = default;
  SassMap(const SassMap&) = default;
  SassMap(SassMap&&) = default;
  SassMap& operator=(const SassMap&) = default;
  SassMap& operator=(SassMap&&) = default;
  // A copy with room for `extra` more entries, so that growing it does not copy it again.
  SassMap(const SassMap& other, size_t extra);

  // A record's block comes from the pool; a map held by value (in a Result) is built in place.
  using PooledRcObject::operator new;
  using PooledRcObject::operator delete;
  static void* operator new(std::size_t, void* at) noexcept { return at; }

  const std::vector<MapEntry>& entries() const { return entries_; }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  // The value of the first entry whose key equals `key`, or null.
  const SassValue* get(const SassValue& key) const;
  // The position of that entry.
  std::optional<size_t> find(const SassValue& key) const;
  // The same by the general lookup alone: each entry's key, in order, compared by
  // `SassValue::equals` with the entry's key on the left. `find` gives what this gives.
  std::optional<size_t> find_in_order(const SassValue& key) const;
  // Replaces the value of an equal key in place (its key and span stay), else appends.
  void insert(SassValue key, SourceSpan key_span, SassValue value);
  // The same for another map's entry, copying only what this map keeps of it.
  void insert(const MapEntry& entry);
  // Appends the entry unless an equal key is there; false (and no change) then.
  bool try_append(SassValue&& key, SourceSpan key_span, SassValue&& value);
  // Room for `n` entries in all, so that filling a map of known size allocates once.
  void reserve(size_t n) { entries_.reserve(n); }
  // Drops the entries whose flag is set (one flag per entry); the others keep their order.
  void erase_marked(const std::vector<bool>& marked);
  // One two-element space list (key, value) per entry.
  std::vector<SassValue> as_list() const;

  // SassMap([(key, value), ...]), each key with its span.
  void write_debug(std::string& out) const;

 private:
  // A slot of the key index: the entry's position plus one (0: empty) and the high half of
  // its key's hash, which rules out most unequal keys without comparing them.
  struct IndexSlot {
    uint32_t position_plus_one = 0;
    uint32_t hash_high = 0;
  };

  // The first position whose key equals `key`, by the index or, without one, by a scan.
  std::optional<size_t> find_by_index(const SassValue& key) const;
  std::optional<size_t> find_by_scan(const SassValue& key) const;
  std::optional<size_t> find_text(const std::string& text) const;
  void index_key(size_t position, uint64_t hash);
  // Files the entry at `position` unless its key equals nothing.
  void index_entry(size_t position);
  // Builds the index for the current entries, or drops it when the map is small.
  void rebuild_index();
  // Counts, and files in the index, the entry just appended.
  void note_appended();

  std::vector<MapEntry> entries_;
  // Large maps find keys of every kind by a hash that agrees with equality, in an
  // open-addressing table (power-of-two size, at most half full, linear probing). Keys that
  // differ only within the tolerance may share a hash, so a lookup reads the whole run of
  // slots and keeps the first position that equals. It holds plain numbers, so copying a map
  // copies it in one block.
  std::vector<IndexSlot> index_;
  size_t indexed_keys_ = 0;
  size_t string_keys_ = 0;
  size_t non_string_keys_ = 0;
};

}  // namespace tovin
