#pragma once
// The implementations of the built-in functions, one entry point per module: each gives the
// function behind a global name that its module owns, or an empty BuiltinFn when the name is
// not its own (or is not built yet). The global table asks them in turn.
#include <string_view>

#include "builtin/builtin.h"

namespace tovin {

BuiltinFn color_global_function(std::string_view name);
BuiltinFn list_global_function(std::string_view name);
BuiltinFn map_global_function(std::string_view name);
BuiltinFn math_global_function(std::string_view name);
BuiltinFn meta_global_function(std::string_view name);
BuiltinFn selector_global_function(std::string_view name);
BuiltinFn string_global_function(std::string_view name);

}  // namespace tovin
