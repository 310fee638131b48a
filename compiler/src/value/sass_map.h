#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "source/source_span.h"
#include "utils/rc.h"
#include "utils/seeded_hash.h"
#include "value/sass_value.h"

namespace tovin {

struct MapEntry {
  SassValue key;
  SourceSpan key_span;
  SassValue value;
};

// A Sass map: entries in insertion order with keys unique under `SassValue::equals`.
class SassMap : public RcObject {
 public:
  SassMap() = default;

  const std::vector<MapEntry>& entries() const { return entries_; }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  // The value of the first entry whose key equals `key`, or null.
  const SassValue* get(const SassValue& key) const;
  // The position of that entry.
  std::optional<size_t> find(const SassValue& key) const;
  // Replaces the value of an equal key in place (its key and span stay), else appends.
  void insert(SassValue key, SourceSpan key_span, SassValue value);
  // Drops the entries whose flag is set (one flag per entry); the others keep their order.
  void erase_marked(const std::vector<bool>& marked);
  // One two-element space list (key, value) per entry.
  std::vector<SassValue> as_list() const;

  // SassMap([(key, value), ...]), each key with its span.
  void write_debug(std::string& out) const;

 private:
  void rebuild_string_index();

  std::vector<MapEntry> entries_;
  // A string key equals only a string with the same text, so large maps find string keys by
  // text; the views point into the keys' shared, immutable texts, which copies of the map share.
  std::unordered_map<std::string_view, uint32_t, SeededStringHash, std::equal_to<>> string_keys_;
  size_t non_string_keys_ = 0;
};

}  // namespace tovin
