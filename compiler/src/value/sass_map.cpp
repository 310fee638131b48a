#include "value/sass_map.h"

#include <cstddef>
#include <utility>

namespace tovin {
namespace {

// Below this many entries a scan is cheaper than the text index.
constexpr size_t kIndexFrom = 8;

}  // namespace

std::optional<size_t> SassMap::find(const SassValue& key) const {
  if (key.is_string()) {
    if (!string_keys_.empty()) {
      auto it = string_keys_.find(std::string_view(key.string_text()));
      if (it == string_keys_.end()) return std::nullopt;
      return it->second;
    }
    for (size_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i].key.equals(key)) return i;
    }
    return std::nullopt;
  }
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
  if (!string_keys_.empty()) {
    string_keys_.emplace(std::string_view(entries_.back().key.string_text()),
                         static_cast<uint32_t>(entries_.size() - 1));
  } else if (entries_.size() >= kIndexFrom) {
    rebuild_string_index();
  }
}

void SassMap::rebuild_string_index() {
  string_keys_.clear();
  for (size_t i = 0; i < entries_.size(); ++i) {
    const SassValue& k = entries_[i].key;
    if (k.is_string()) string_keys_.emplace(std::string_view(k.string_text()), static_cast<uint32_t>(i));
  }
}

void SassMap::erase_marked(const std::vector<bool>& marked) {
  size_t kept = 0;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (i < marked.size() && marked[i]) {
      if (!entries_[i].key.is_string()) --non_string_keys_;
      continue;
    }
    if (kept != i) entries_[kept] = std::move(entries_[i]);
    ++kept;
  }
  if (kept == entries_.size()) return;
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(kept), entries_.end());
  // Positions moved: the index is rebuilt once, or dropped when a scan is cheaper again.
  if (entries_.size() >= kIndexFrom) {
    rebuild_string_index();
  } else {
    string_keys_.clear();
  }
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
