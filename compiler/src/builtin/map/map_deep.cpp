// The functions that walk into nested maps: deep-merge and deep-remove.
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "builtin/map/map_argument.h"
#include "builtin/map/map_functions.h"
#include "value/argument_result.h"
#include "value/builtin_context.h"
#include "value/sass_map.h"

namespace tovin {

namespace {

Result<SassValue> map_deep_merge_values(const SassValue& old_value, const SassValue& new_value,
                                        BuiltinContext& context, SourceSpan span);

// Merges `additions` into `merged`; where both sides hold maps under a key, the maps are
// merged in turn, each level checking the evaluator's depth guard.
Result<SassMap> map_deep_merge_into(SassMap merged, const SassMap& additions, BuiltinContext& context,
                                    SourceSpan span) {
  TOVIN_TRY(context.check_nesting(span));
  for (const MapEntry& entry : additions.entries()) {
    const SassValue* old_value = merged.get(entry.key);
    if (old_value && as_map_like(*old_value) && as_map_like(entry.value)) {
      SassValue old_map = *old_value;
      SassValue inner = TOVIN_TRY(map_deep_merge_values(old_map, entry.value, context, span));
      merged.insert(entry.key, entry.key_span, std::move(inner));
    } else {
      merged.insert(entry.key, entry.key_span, entry.value);
    }
  }
  return merged;
}

// Both values read as maps; an empty side gives the other one unchanged.
Result<SassValue> map_deep_merge_values(const SassValue& old_value, const SassValue& new_value,
                                        BuiltinContext& context, SourceSpan span) {
  const SassMap& old_map = *as_map_like(old_value);
  const SassMap& new_map = *as_map_like(new_value);
  if (old_map.empty()) return map_like_into_value(new_value);
  if (new_map.empty()) return map_like_into_value(old_value);
  SassMap merged = TOVIN_TRY(map_deep_merge_into(SassMap(old_map, new_map.size()), new_map, context, span));
  return SassValue::map(std::move(merged));
}

// `map` without the entry whose key equals `key`, or unchanged when there is none.
void map_deep_remove_key(SassMap& map, const SassValue& key) {
  std::optional<size_t> position = map.find(key);
  if (!position) return;
  std::vector<bool> marked(map.size());
  marked[*position] = true;
  map.erase_marked(marked);
}

}  // namespace

Result<SassValue> map_deep_merge(ArgumentResult&& arguments, BuiltinContext& context) {
  TOVIN_TRY(arguments.max_args(2));
  SourceSpan span = arguments.span;
  SpannedValue map1_value = TOVIN_TRY(arguments.get_err(0, "map1"));
  MapArgument map1 = TOVIN_TRY(assert_map_argument(std::move(map1_value.value), "map1", span));
  SpannedValue map2_value = TOVIN_TRY(arguments.get_err(1, "map2"));
  MapArgument map2 = TOVIN_TRY(assert_map_argument(std::move(map2_value.value), "map2", span));
  if (map1.map().empty()) return std::move(map2).into_value();
  if (map2.map().empty()) return std::move(map1).into_value();
  SassMap merged = TOVIN_TRY(map_deep_merge_into(std::move(map1).take(map2.map().size()), map2.map(), context, span));
  return SassValue::map(std::move(merged));
}

Result<SassValue> map_deep_remove(ArgumentResult&& arguments, BuiltinContext&) {
  SourceSpan span = arguments.span;
  SpannedValue map_value = TOVIN_TRY(arguments.get_err(0, "map"));
  MapArgument map = TOVIN_TRY(assert_map_argument(std::move(map_value.value), "map", span));
  SpannedValue first_key = TOVIN_TRY(arguments.get_err(1, "key"));
  std::vector<SpannedValue> keys = TOVIN_TRY(std::move(arguments).get_variadic());
  // The last key is the one removed; the keys before it are the path to its map.
  keys.insert(keys.begin(), std::move(first_key));
  SpannedValue removed = std::move(keys.back());
  keys.pop_back();
  const std::vector<SpannedValue>& path = keys;

  if (path.empty()) {
    if (!map.map().find(removed.value)) return std::move(map).into_value();
    SassMap rest = std::move(map).take(0);
    map_deep_remove_key(rest, removed.value);
    return SassValue::map(std::move(rest));
  }

  // levels[i] is the map reached after i steps of the path, copied to be rebuilt.
  std::vector<SassMap> levels;
  levels.reserve(path.size());
  levels.push_back(std::move(map).take(1));
  bool reached_end = true;
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    const SassValue* inner = levels.back().get(path[i].value);
    const SassMap* inner_map = inner ? as_map_like(*inner) : nullptr;
    if (!inner_map) {
      // The path leaves the maps: the rest of it is ignored and this map stays as it is.
      reached_end = false;
      break;
    }
    SassMap copy(*inner_map, 1);
    levels.push_back(std::move(copy));
  }
  if (reached_end) {
    // The last step's value loses the key when it is a map holding it; an absent step is
    // added with the value null.
    const SpannedValue& last = path.back();
    const SassValue* found = levels.back().get(last.value);
    SassValue value = found ? *found : SassValue::null();
    const SassMap* value_map = as_map_like(value);
    if (value_map && value_map->find(removed.value)) {
      SassMap rest = *value_map;
      map_deep_remove_key(rest, removed.value);
      value = SassValue::map(std::move(rest));
    }
    levels.back().insert(last.value, last.span, std::move(value));
  }
  for (size_t i = levels.size() - 1; i > 0; --i) {
    SassValue inner = SassValue::map(std::move(levels[i]));
    levels[i - 1].insert(path[i - 1].value, path[i - 1].span, std::move(inner));
  }
  return SassValue::map(std::move(levels.front()));
}

}  // namespace tovin
