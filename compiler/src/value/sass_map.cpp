#include "value/sass_map.h"

namespace tovin {

const SassValue* SassMap::get(const SassValue& key) const {
  for (const MapEntry& e : entries_) {
    if (e.key.equals(key)) return &e.value;
  }
  return nullptr;
}

void SassMap::insert(SassValue key, SourceSpan key_span, SassValue value) {
  for (MapEntry& e : entries_) {
    if (e.key.equals(key)) {
      e.value = std::move(value);
      return;
    }
  }
  entries_.push_back(MapEntry{std::move(key), key_span, std::move(value)});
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
