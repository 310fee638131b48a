// SassMap, whose lookups have one shortcut beside the general lookup.
//
// Shortcut: `find` beside `find_in_order`, the general lookup (Sass equality with each entry's
// key on the left, entry by entry in order). With the switch on, a key kind the map does not
// hold is ruled out by the counts, texts are compared as texts, and maps of kIndexFrom entries
// or more find keys of every kind through the hashed index (map_key_hash.cpp), which keeps the
// first position that equals. With it off, every lookup is `find_in_order`, and the index is
// neither built nor kept: a map changed while the switch is off drops it, so an index, when
// there is one, always files the entries as they are. Compared with the general lookup by
// compiler/tests/value/map_key_hash_test.cpp (random keys), map_lookup_test.cpp (keys of every
// kind in stylesheets, both ways), value_test.cpp (no stale index) and the differential test
// (compiler/tests/differential/).
#include "value/sass_map.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <utility>

#include "utils/shortcuts.h"
#include "value/map_key_hash.h"

namespace tovin {
namespace {

// Below this many entries a scan is cheaper than the index.
constexpr size_t kIndexFrom = 8;

uint32_t sass_map_hash_high(uint64_t hash) { return static_cast<uint32_t>(hash >> 32); }

// Two texts equal: most keys are short names that differ in the first byte already, and one
// byte long ones need no call at all.
bool sass_map_texts_equal(const std::string& a, const std::string& b) {
  const size_t size = a.size();
  if (size != b.size()) return false;
  if (size == 0) return true;
  return a[0] == b[0] && (size == 1 || std::memcmp(a.data() + 1, b.data() + 1, size - 1) == 0);
}

}  // namespace

SassMap::SassMap(const SassMap& other, size_t extra)
    : PooledRcObject(), index_(other.index_), indexed_keys_(other.indexed_keys_), string_keys_(other.string_keys_),
      non_string_keys_(other.non_string_keys_) {
  entries_.reserve(other.entries_.size() + extra);
  entries_.insert(entries_.end(), other.entries_.begin(), other.entries_.end());
}

std::optional<size_t> SassMap::find_by_scan(const SassValue& key) const {
  // Most keys are texts, compared directly; a text equals only a text.
  if (key.is_string()) {
    const std::string& text = key.string_text();
    for (size_t i = 0; i < entries_.size(); ++i) {
      const SassValue& entry = entries_[i].key;
      if (entry.is_string() && sass_map_texts_equal(entry.string_text(), text)) return i;
    }
    return std::nullopt;
  }
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].key.equals(key)) return i;
  }
  return std::nullopt;
}

std::optional<size_t> SassMap::find_text(const std::string& text) const {
  const uint64_t hash = map_key_text_hash(text);
  const size_t mask = index_.size() - 1;
  for (size_t slot = static_cast<size_t>(hash) & mask;; slot = (slot + 1) & mask) {
    const IndexSlot& s = index_[slot];
    if (s.position_plus_one == 0) return std::nullopt;
    const size_t position = s.position_plus_one - 1;
    const SassValue& k = entries_[position].key;
    // A text equals one key at most.
    if (s.hash_high == sass_map_hash_high(hash) && k.is_string() && k.string_text() == text) return position;
  }
}

std::optional<size_t> SassMap::find_by_index(const SassValue& key) const {
  if (key.is_string()) return find_text(key.string_text());
  const MapKeyHashes probes = map_key_probe_hashes(key);
  if (probes.scan) return find_by_scan(key);
  std::optional<size_t> first;
  const size_t mask = index_.size() - 1;
  for (size_t p = 0; p < probes.count; ++p) {
    const uint64_t hash = probes.hashes[p];
    for (size_t slot = static_cast<size_t>(hash) & mask;; slot = (slot + 1) & mask) {
      const IndexSlot& s = index_[slot];
      if (s.position_plus_one == 0) break;
      const size_t position = s.position_plus_one - 1;
      if (s.hash_high != sass_map_hash_high(hash) || (first && *first <= position)) continue;
      if (entries_[position].key.equals(key)) first = position;
    }
  }
  return first;
}

std::optional<size_t> SassMap::find_in_order(const SassValue& key) const {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].key.equals(key)) return i;
  }
  return std::nullopt;
}

std::optional<size_t> SassMap::find(const SassValue& key) const {
  if (!shortcuts_on()) return find_in_order(key);
  // A string key equals only a string, and a string only a string key.
  if ((key.is_string() ? string_keys_ : non_string_keys_) == 0) return std::nullopt;
  if (index_.empty()) return find_by_scan(key);
  return find_by_index(key);
}

const SassValue* SassMap::get(const SassValue& key) const {
  auto i = find(key);
  return i ? &entries_[*i].value : nullptr;
}

void SassMap::index_key(size_t position, uint64_t hash) {
  size_t mask = index_.size() - 1;
  size_t slot = static_cast<size_t>(hash) & mask;
  while (index_[slot].position_plus_one != 0) slot = (slot + 1) & mask;
  index_[slot] = IndexSlot{static_cast<uint32_t>(position + 1), sass_map_hash_high(hash)};
}

void SassMap::index_entry(size_t position) {
  const SassValue& key = entries_[position].key;
  if (key.is_string()) {
    index_key(position, map_key_text_hash(key.string_text()));
    ++indexed_keys_;
    return;
  }
  const MapKeyHashes filed = map_key_filing_hash(key);
  if (filed.count == 0) return;
  index_key(position, filed.hashes[0]);
  ++indexed_keys_;
}

void SassMap::rebuild_index() {
  index_.clear();
  indexed_keys_ = 0;
  if (!shortcuts_on() || entries_.size() < kIndexFrom) return;
  size_t capacity = 16;
  while (capacity < 2 * entries_.size()) capacity *= 2;
  index_.resize(capacity);
  for (size_t i = 0; i < entries_.size(); ++i) index_entry(i);
}

void SassMap::note_appended() {
  ++(entries_.back().key.is_string() ? string_keys_ : non_string_keys_);
  if (!shortcuts_on()) {
    // Not kept while the switch is off: dropped rather than left to go stale.
    index_.clear();
    indexed_keys_ = 0;
    return;
  }
  if (!index_.empty() && 2 * (indexed_keys_ + 1) <= index_.size()) {
    index_entry(entries_.size() - 1);
  } else if (entries_.size() >= kIndexFrom) {
    // Full enough to grow, or large enough to start: rebuilt at twice the keys, so growing
    // stays linear over many inserts.
    rebuild_index();
  }
}

void SassMap::insert(SassValue key, SourceSpan key_span, SassValue value) {
  if (auto i = find(key)) {
    entries_[*i].value = std::move(value);
    return;
  }
  entries_.push_back(MapEntry{std::move(key), key_span, std::move(value)});
  note_appended();
}

void SassMap::insert(const MapEntry& entry) {
  if (auto i = find(entry.key)) {
    entries_[*i].value = entry.value;
    return;
  }
  entries_.push_back(entry);
  note_appended();
}

bool SassMap::try_append(SassValue&& key, SourceSpan key_span, SassValue&& value) {
  if (find(key)) return false;
  entries_.push_back(MapEntry{std::move(key), key_span, std::move(value)});
  note_appended();
  return true;
}

void SassMap::erase_marked(const std::vector<bool>& marked) {
  size_t kept = 0;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (i < marked.size() && marked[i]) {
      --(entries_[i].key.is_string() ? string_keys_ : non_string_keys_);
      continue;
    }
    if (kept != i) entries_[kept] = std::move(entries_[i]);
    ++kept;
  }
  if (kept == entries_.size()) return;
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(kept), entries_.end());
  // Positions moved: the index is rebuilt once.
  rebuild_index();
}

std::vector<SassValue> SassMap::as_list() const {
  std::vector<SassValue> out;
  out.reserve(entries_.size());
  for (const MapEntry& e : entries_) {
    out.push_back(SassValue::list({e.key, e.value}, ListSeparator::Space));
  }
  return out;
}

}  // namespace tovin
