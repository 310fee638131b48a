#pragma once
// The functions of sass:selector, one per member; the global names reach the same ones.
#include "value/callable.h"

namespace tovin {

Result<SassValue> selector_is_superselector(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> selector_append(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> selector_extend(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> selector_nest(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> selector_parse(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> selector_replace(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> selector_unify(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> selector_simple_selectors(ArgumentResult&& arguments, BuiltinContext& context);

}  // namespace tovin
