#pragma once
// The functions of sass:map, one per member; the global names reach the first six.
#include "value/callable.h"

namespace tovin {

Result<SassValue> map_get(ArgumentResult&& arguments, Visitor& visitor);
Result<SassValue> map_has_key(ArgumentResult&& arguments, Visitor& visitor);
Result<SassValue> map_keys(ArgumentResult&& arguments, Visitor& visitor);
Result<SassValue> map_merge(ArgumentResult&& arguments, Visitor& visitor);
Result<SassValue> map_remove(ArgumentResult&& arguments, Visitor& visitor);
Result<SassValue> map_values(ArgumentResult&& arguments, Visitor& visitor);
// Module members only.
Result<SassValue> map_set(ArgumentResult&& arguments, Visitor& visitor);
Result<SassValue> map_deep_merge(ArgumentResult&& arguments, Visitor& visitor);
Result<SassValue> map_deep_remove(ArgumentResult&& arguments, Visitor& visitor);

}  // namespace tovin
