#pragma once
// The functions of sass:map, one per member; the global names reach the first six.
#include "value/callable.h"

namespace tovin {

Result<SassValue> map_get(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> map_has_key(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> map_keys(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> map_merge(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> map_remove(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> map_values(ArgumentResult&& arguments, BuiltinContext& context);
// Module members only.
Result<SassValue> map_set(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> map_deep_merge(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> map_deep_remove(ArgumentResult&& arguments, BuiltinContext& context);

}  // namespace tovin
