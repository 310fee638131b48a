#include "value/sass_map.h"

#include <cstddef>
#include <utility>

#include "utils/seeded_hash.h"

namespace tovin {
namespace {

// Below this many entries a scan is cheaper than the text index.
constexpr size_t kIndexFrom = 8;

uint64_t sass_map_text_hash(const std::string& text) { return seeded_hash_bytes(text.data(), text.size()); }

uint32_t sass_map_hash_high(uint64_t hash) { return static_cast<uint32_t>(hash >> 32); }

}  // namespace

SassMap::SassMap(const SassMap& other, size_t extra)
    : RcObject(), string_index_(other.string_index_), string_keys_(other.string_keys_),
      non_string_keys_(other.non_string_keys_) {
  entries_.reserve(other.entries_.size() + extra);
  entries_.insert(entries_.end(), other.entries_.begin(), other.entries_.end());
}

std::optional<size_t> SassMap::find_string(const std::string& text) const {
  if (string_index_.empty()) {
    for (size_t i = 0; i < entries_.size(); ++i) {
      const SassValue& k = entries_[i].key;
      if (k.is_string() && k.string_text() == text) return i;
    }
    return std::nullopt;
  }
  uint64_t hash = sass_map_text_hash(text);
  size_t mask = string_index_.size() - 1;
  for (size_t slot = static_cast<size_t>(hash) & mask;; slot = (slot + 1) & mask) {
    const IndexSlot& s = string_index_[slot];
    if (s.position_plus_one == 0) return std::nullopt;
    size_t position = s.position_plus_one - 1;
    if (s.hash_high == sass_map_hash_high(hash) && entries_[position].key.string_text() == text) return position;
  }
}

std::optional<size_t> SassMap::find(const SassValue& key) const {
  if (key.is_string()) return find_string(key.string_text());
  // A string key never equals a value of another kind.
  if (non_string_keys_ == 0) return std::nullopt;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (!entries_[i].key.is_string() && entries_[i].key.equals(key)) return i;
  }
  return std::nullopt;
}

const SassValue* SassMap::get(const SassValue& key) const {
  auto i = find(key);
  return i ? &entries_[*i].value : nullptr;
}

void SassMap::index_string_key(size_t position, uint64_t hash) {
  size_t mask = string_index_.size() - 1;
  size_t slot = static_cast<size_t>(hash) & mask;
  while (string_index_[slot].position_plus_one != 0) slot = (slot + 1) & mask;
  string_index_[slot] = IndexSlot{static_cast<uint32_t>(position + 1), sass_map_hash_high(hash)};
}

void SassMap::rebuild_string_index() {
  string_index_.clear();
  if (entries_.size() < kIndexFrom || string_keys_ == 0) return;
  size_t capacity = 16;
  while (capacity < 2 * string_keys_) capacity *= 2;
  string_index_.resize(capacity);
  for (size_t i = 0; i < entries_.size(); ++i) {
    const SassValue& k = entries_[i].key;
    if (k.is_string()) index_string_key(i, sass_map_text_hash(k.string_text()));
  }
}

void SassMap::insert(SassValue key, SourceSpan key_span, SassValue value) {
  if (auto i = find(key)) {
    entries_[*i].value = std::move(value);
    return;
  }
  bool is_string = key.is_string();
  entries_.push_back(MapEntry{std::move(key), key_span, std::move(value)});
  if (!is_string) {
    ++non_string_keys_;
    return;
  }
  ++string_keys_;
  if (!string_index_.empty() && 2 * string_keys_ <= string_index_.size()) {
    index_string_key(entries_.size() - 1, sass_map_text_hash(entries_.back().key.string_text()));
  } else if (entries_.size() >= kIndexFrom) {
    // Full enough to grow, or large enough to start: rebuilt at twice the keys, so growing
    // stays linear over many inserts.
    rebuild_string_index();
  }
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
  rebuild_string_index();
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
