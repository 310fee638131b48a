/*
 * Declares the sass:list implementations with one shared signature, so that each fits a BuiltinFn.
 * A call consumes its arguments and gives a value or an error.
 */
#pragma once
// The functions of sass:list, one per member; the global names reach the same ones.
#include "value/callable.h"

namespace tovin {

Result<SassValue> list_append(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> list_index(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> list_is_bracketed(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> list_join(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> list_length(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> list_separator(ArgumentResult&& arguments, BuiltinContext& context);
// Counts from 1, or from the end when negative; 0 or a magnitude above the length is an error.
Result<SassValue> list_nth(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> list_set_nth(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> list_zip(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> list_slash(ArgumentResult&& arguments, BuiltinContext& context);

}  // namespace tovin
