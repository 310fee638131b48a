#pragma once
// How the map functions read a value as a map: a map is itself, and an empty list or an
// argument list without positional elements is an empty map.
#include <cstddef>
#include <string_view>
#include <utility>

#include "error/result.h"
#include "source/source_span.h"
#include "utils/rc.h"
#include "value/sass_value.h"

namespace tovin {

class SassMap;

// A map argument: the shared map record, or none when it was written as an empty list.
// Reading never copies; only `take` copies, and only when the record has other holders.
class MapArgument {
 public:
  explicit MapArgument(Rc<const SassMap> map) : map_(std::move(map)) {}

  // The map (the empty map for an empty list).
  const SassMap& map() const;
  // The entries to change: the record itself when this is its only holder, else a copy with
  // room for `extra` more entries.
  SassMap take(size_t extra) &&;
  // The same as a record: this one when it has no other holder, else a new copy.
  Rc<SassMap> take_record(size_t extra) &&;
  // A Map value of the same record, or a new empty map.
  SassValue into_value() &&;

 private:
  Rc<const SassMap> map_;
};

// The map in `slot`, a Map value, which is left null so that the argument may be the map's only
// holder.
inline MapArgument take_map_argument(SassValue& slot) {
  MapArgument map(slot.map_ptr());
  slot.take();
  return map;
}

// "$<name>: <inspected> is not a map." at `span` for a value that does not read as a map.
Result<MapArgument> assert_map_argument(SassValue value, std::string_view name, SourceSpan span);

// The map a nested value reads as, or null when it is no map; never copies.
const SassMap* as_map_like(const SassValue& value);

// `value`, which reads as a map, as a Map value: a map is returned as it is.
SassValue map_like_into_value(const SassValue& value);

}  // namespace tovin
