#include "builtin/map/map_argument.h"

#include <string>
#include <utility>

#include "error/sass_error.h"
#include "serializer/serialize_value.h"
#include "utils/shortcuts.h"
#include "value/arg_list.h"
#include "value/sass_map.h"

namespace tovin {

namespace {

// Shared by every reading of an empty list; never changed, and never held through Rc.
const SassMap& map_argument_empty() {
  static const SassMap empty;
  return empty;
}

bool map_argument_reads_as_empty(const SassValue& value) {
  if (value.is_list()) return value.list_elems().empty();
  if (value.kind() == SassValue::Kind::ArgList) return value.as_arg_list().elems.empty();
  return false;
}

}  // namespace

const SassMap& MapArgument::map() const { return map_ ? *map_ : map_argument_empty(); }

// Shortcut: `take` and `take_record` hand over the record itself when this argument is its
// only holder, so that the map functions change it in place; they stand beside the general
// step, a copy of the entries (`SassMap(const SassMap&, size_t)`). They apply while the switch
// is on and the record has no other holder (the evaluator hands a variable's value over only
// then); otherwise the entries are copied. The map changed is the same either way. Compared by
// compiler/tests/builtin/map_module_test.cpp (RemoveAndMergeCopyAMapOnlyWhenItIsShared) and the
// differential test (compiler/tests/differential/).
SassMap MapArgument::take(size_t extra) && {
  Rc<const SassMap> held = std::move(map_);
  if (!held) return SassMap();
  // Records are made mutable and shared as const, so the only holder may take the entries.
  if (shortcuts_on() && held.unique()) return std::move(const_cast<SassMap&>(*held));
  return SassMap(*held, extra);
}

Rc<SassMap> MapArgument::take_record(size_t extra) && {
  Rc<const SassMap> held = std::move(map_);
  if (!held) return Rc<SassMap>::make();
  if (shortcuts_on() && held.unique()) return Rc<SassMap>::share(const_cast<SassMap*>(held.get()));
  return Rc<SassMap>::make(*held, extra);
}

SassValue MapArgument::into_value() && {
  if (!map_) return SassValue::map(SassMap());
  return SassValue::map(std::move(map_));
}

Result<MapArgument> assert_map_argument(SassValue value, std::string_view name, SourceSpan span) {
  if (value.kind() == SassValue::Kind::Map) {
    Rc<const SassMap> map = value.map_ptr();
    value = SassValue();  // so that `map` may be the only holder
    return MapArgument(std::move(map));
  }
  if (map_argument_reads_as_empty(value)) return MapArgument(nullptr);
  Result<std::string> inspected = inspect_value(value, span);
  if (!inspected.ok()) return std::move(inspected).take_error();
  std::string message = "$";
  message += name;
  message += ": ";
  message += inspected.value();
  message += " is not a map.";
  return SassError::from_message(std::move(message), span);
}

const SassMap* as_map_like(const SassValue& value) {
  if (value.kind() == SassValue::Kind::Map) return &value.as_map();
  if (map_argument_reads_as_empty(value)) return &map_argument_empty();
  return nullptr;
}

SassValue map_like_into_value(const SassValue& value) {
  if (value.kind() == SassValue::Kind::Map) return value;
  return SassValue::map(SassMap());
}

}  // namespace tovin
