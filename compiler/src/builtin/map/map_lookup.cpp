// The functions that read a map without changing it: get, has-key, keys and values.
//
// Shortcut: `map_get` looks a key up in a map passed with it by position, read in its slot
// (`exactly_positional`), beside the general reading of its arguments (`get_err` for the key and
// the map, `assert_map_argument`, then the rest keys), which it takes with the switch off or for
// any other call; both look the same key up in the same map. Compared by the differential test
// (compiler/tests/differential/) and the map_functions and map_module fixtures.
#include <utility>
#include <vector>

#include "builtin/map/map_argument.h"
#include "builtin/map/map_functions.h"
#include "utils/shortcuts.h"
#include "value/argument_result.h"
#include "value/sass_map.h"

namespace tovin {

Result<SassValue> map_get(ArgumentResult&& arguments, BuiltinContext&) {
  // A map and a key, read where they are.
  if (const SassValue* values = shortcuts_on() ? arguments.exactly_positional(2) : nullptr;
      values && values[0].kind() == SassValue::Kind::Map) {
    const SassValue* found = values[0].as_map().get(values[1]);
    return found ? *found : SassValue::null();
  }
  SourceSpan span = arguments.span;
  // The key first, so that a missing key is reported before a wrong map.
  SpannedValue key = TOVIN_TRY(arguments.get_err(1, "key"));
  SpannedValue map_value = TOVIN_TRY(arguments.get_err(0, "map"));
  MapArgument map = TOVIN_TRY(assert_map_argument(std::move(map_value.value), "map", span));
  std::vector<SpannedValue> path = TOVIN_TRY(std::move(arguments).get_variadic());
  const SassValue* current = map.map().get(key.value);
  for (const SpannedValue& step : path) {
    if (!current) break;
    const SassMap* inner = as_map_like(*current);
    current = inner ? inner->get(step.value) : nullptr;
  }
  return current ? *current : SassValue::null();
}

Result<SassValue> map_has_key(ArgumentResult&& arguments, BuiltinContext&) {
  TOVIN_TRY(arguments.max_args(2));
  SourceSpan span = arguments.span;
  SpannedValue key = TOVIN_TRY(arguments.get_err(1, "key"));
  SpannedValue map_value = TOVIN_TRY(arguments.get_err(0, "map"));
  MapArgument map = TOVIN_TRY(assert_map_argument(std::move(map_value.value), "map", span));
  return SassValue::boolean(map.map().find(key.value).has_value());
}

Result<SassValue> map_keys(ArgumentResult&& arguments, BuiltinContext&) {
  TOVIN_TRY(arguments.max_args(1));
  SourceSpan span = arguments.span;
  SpannedValue map_value = TOVIN_TRY(arguments.get_err(0, "map"));
  MapArgument map = TOVIN_TRY(assert_map_argument(std::move(map_value.value), "map", span));
  std::vector<SassValue> keys;
  keys.reserve(map.map().size());
  for (const MapEntry& entry : map.map().entries()) keys.push_back(entry.key);
  return SassValue::list(std::move(keys), ListSeparator::Comma);
}

Result<SassValue> map_values(ArgumentResult&& arguments, BuiltinContext&) {
  TOVIN_TRY(arguments.max_args(1));
  SourceSpan span = arguments.span;
  SpannedValue map_value = TOVIN_TRY(arguments.get_err(0, "map"));
  MapArgument map = TOVIN_TRY(assert_map_argument(std::move(map_value.value), "map", span));
  std::vector<SassValue> values;
  values.reserve(map.map().size());
  for (const MapEntry& entry : map.map().entries()) values.push_back(entry.value);
  return SassValue::list(std::move(values), ListSeparator::Comma);
}

}  // namespace tovin
