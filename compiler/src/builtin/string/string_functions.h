/*
 * Declares the callables behind sass:string with one common signature, so that lookups and tables
 * can hold them as plain function pointers. Each receives its arguments as an rvalue and returns
 * either a Sass value or the error that stopped it.
 */
#pragma once
// The functions of sass:string, one per member; the global names reach the same ones.
#include "value/callable.h"

namespace tovin {

Result<SassValue> string_quote(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> string_unquote(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> string_length(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> string_to_lower_case(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> string_to_upper_case(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> string_index(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> string_insert(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> string_slice(ArgumentResult&& arguments, BuiltinContext& context);
Result<SassValue> string_unique_id(ArgumentResult&& arguments, BuiltinContext& context);

}  // namespace tovin
