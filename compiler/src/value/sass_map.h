#pragma once
#include <string>
#include <vector>

#include "error/source_span.h"
#include "utils/rc.h"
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
  // Replaces the value of an equal key in place (its key and span stay), else appends.
  void insert(SassValue key, SourceSpan key_span, SassValue value);
  // One two-element space list (key, value) per entry.
  std::vector<SassValue> as_list() const;

  // SassMap([(key, value), ...]), each key with its span.
  void write_debug(std::string& out) const;

 private:
  std::vector<MapEntry> entries_;
};

}  // namespace tovin
