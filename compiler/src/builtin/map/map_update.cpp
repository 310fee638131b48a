// The functions that give a changed copy of a map: merge, set and remove.
//
// Shortcut: `map_merge` reads a call of two maps by position from their slots
// (`exactly_positional`), beside the general reading of its arguments (`get_err` and
// `assert_map_argument` for map1 and map2, then the rest keys), which it takes with the switch
// off or for any other call; both reach `map_update_merge_two` with the same two maps. The
// in-place changes behind `MapArgument::take` are gated where they are (map_argument.cpp).
// Compared by the differential test (compiler/tests/differential/) and the map_functions and
// map_module fixtures.
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "builtin/map/map_argument.h"
#include "builtin/map/map_functions.h"
#include "error/sass_error.h"
#include "utils/shortcuts.h"
#include "value/argument_result.h"
#include "value/sass_map.h"
#include "value/value_budget.h"

namespace tovin {

namespace {

// Arguments passed, by position or by name: merge and set find their last parameters by it.
size_t map_update_argument_count(const ArgumentResult& arguments) {
  return arguments.positional.size() + arguments.named.size();
}

void map_update_insert_all(SassMap& into, const SassMap& from) {
  for (const MapEntry& entry : from.entries()) into.insert(entry);
}

// Applies `change` to the map at the end of `path` inside `root` and rebuilds the maps along
// the path. A step whose value is not a map (absent, or any other value, even an empty list)
// starts from an empty map. Each map on the path is copied once; the walk keeps its own stack,
// so a path of any length takes constant native stack.
// `change_size` is the number of entries that `change` may add.
template <class Change>
SassMap map_update_at_path(SassMap root, const std::vector<SpannedValue>& path, size_t change_size,
                           const Change& change) {
  std::vector<SassMap> levels;
  levels.reserve(path.size() + 1);
  levels.push_back(std::move(root));
  for (const SpannedValue& step : path) {
    const SassValue* inner = levels.back().get(step.value);
    bool last = levels.size() == path.size();
    size_t extra = last ? change_size : 1;
    if (inner && inner->kind() == SassValue::Kind::Map) {
      SassMap copy(inner->as_map(), extra);
      levels.push_back(std::move(copy));
    } else {
      levels.emplace_back();
    }
  }
  change(levels.back());
  for (size_t i = path.size(); i > 0; --i) {
    SassValue inner = SassValue::map(std::move(levels[i]));
    levels[i - 1].insert(path[i - 1].value, path[i - 1].span, std::move(inner));
  }
  return std::move(levels.front());
}

// The second map's entries over the first's.
Result<SassValue> map_update_merge_two(MapArgument map1, MapArgument map2, SourceSpan span) {
  // Merging with nothing keeps the record; merging into nothing shares the other one.
  if (map2.map().empty()) return std::move(map1).into_value();
  if (map1.map().empty()) return std::move(map2).into_value();
  TOVIN_TRY(check_element_count(map1.map().size() + map2.map().size(), span));
  // The only holder's record changes in place: no new record for the result.
  Rc<SassMap> merged = std::move(map1).take_record(map2.map().size());
  map_update_insert_all(*merged, map2.map());
  return SassValue::map(std::move(merged));
}

}  // namespace

Result<SassValue> map_merge(ArgumentResult&& arguments, BuiltinContext&) {
  SourceSpan span = arguments.span;
  // Two maps by position, the usual call, are taken from their slots directly.
  if (const SassValue* values = shortcuts_on() ? arguments.exactly_positional(2) : nullptr;
      values && values[0].kind() == SassValue::Kind::Map && values[1].kind() == SassValue::Kind::Map) {
    return map_update_merge_two(take_map_argument(arguments.positional[0]), take_map_argument(arguments.positional[1]),
                                span);
  }
  size_t count = map_update_argument_count(arguments);
  if (count == 1) return SassError::from_text("Expected $args to contain a key.", span);
  SpannedValue map1_value = TOVIN_TRY(arguments.get_err(0, "map1"));
  MapArgument map1 = TOVIN_TRY(assert_map_argument(std::move(map1_value.value), "map1", span));
  SpannedValue map2_value = TOVIN_TRY(arguments.get_err(count == 0 ? 0 : count - 1, "map2"));
  MapArgument map2 = TOVIN_TRY(assert_map_argument(std::move(map2_value.value), "map2", span));
  std::vector<SpannedValue> path = TOVIN_TRY(std::move(arguments).get_variadic());
  if (path.empty()) return map_update_merge_two(std::move(map1), std::move(map2), span);
  const SassMap& additions = map2.map();
  return SassValue::map(map_update_at_path(std::move(map1).take(1), path, additions.size(),
                                           [&](SassMap& target) { map_update_insert_all(target, additions); }));
}

Result<SassValue> map_set(ArgumentResult&& arguments, BuiltinContext&) {
  SourceSpan span = arguments.span;
  size_t count = map_update_argument_count(arguments);
  // Too few arguments would otherwise read the map's own slot again as a null key or value.
  if (count == 1) return SassError::from_text("Expected $args to contain a key.", span);
  if (count == 2) return SassError::from_text("Expected $args to contain a value.", span);
  SpannedValue map_value = TOVIN_TRY(arguments.get_err(0, "map"));
  MapArgument map = TOVIN_TRY(assert_map_argument(std::move(map_value.value), "map", span));
  // With the map taken, at least three arguments came: the last two are the key and value.
  SpannedValue key = TOVIN_TRY(arguments.get_err(count - 2, "key"));
  SpannedValue value = TOVIN_TRY(arguments.get_err(count - 1, "value"));
  std::vector<SpannedValue> path = TOVIN_TRY(std::move(arguments).get_variadic());
  auto set_entry = [&](SassMap& target) { target.insert(std::move(key.value), key.span, std::move(value.value)); };
  // Every level, the top one too, gains at most one entry.
  return SassValue::map(map_update_at_path(std::move(map).take(1), path, 1, set_entry));
}

Result<SassValue> map_remove(ArgumentResult&& arguments, BuiltinContext&) {
  SourceSpan span = arguments.span;
  SpannedValue map_value = TOVIN_TRY(arguments.get_err(0, "map"));
  MapArgument map = TOVIN_TRY(assert_map_argument(std::move(map_value.value), "map", span));
  std::vector<SpannedValue> keys = TOVIN_TRY(std::move(arguments).get_variadic());
  // Keys are unique, so each removed key drops one entry: mark them, then compact once.
  std::vector<bool> marked;
  for (const SpannedValue& key : keys) {
    std::optional<size_t> position = map.map().find(key.value);
    if (!position) continue;
    if (marked.empty()) marked.resize(map.map().size());
    marked[*position] = true;
  }
  if (marked.empty()) return std::move(map).into_value();
  SassMap rest = std::move(map).take(0);
  rest.erase_marked(marked);
  return SassValue::map(std::move(rest));
}

}  // namespace tovin
