#pragma once
// The implementations of the built-in functions, one entry point per module: each gives the
// function behind a global name that its module owns, or an empty BuiltinFn when the name is
// not its own (or is not built yet). The global table asks them in turn.
#include <span>
#include <string_view>

#include "value/callable.h"

namespace tovin {

// One member of a built-in module: its name in the module (hyphenated) and its implementation.
struct BuiltinMember {
  std::string_view name;
  Result<SassValue> (*fn)(ArgumentResult&&, BuiltinContext&);
};

// The function members of each module in the order its builder inserts them; a module whose
// functions are not built yet lists none.
std::span<const BuiltinMember> color_module_members();
std::span<const BuiltinMember> list_module_members();
std::span<const BuiltinMember> map_module_members();
std::span<const BuiltinMember> math_module_members();
std::span<const BuiltinMember> meta_module_members();
std::span<const BuiltinMember> selector_module_members();
std::span<const BuiltinMember> string_module_members();

BuiltinFn color_global_function(std::string_view name);
BuiltinFn list_global_function(std::string_view name);
BuiltinFn map_global_function(std::string_view name);
BuiltinFn math_global_function(std::string_view name);
BuiltinFn meta_global_function(std::string_view name);
BuiltinFn selector_global_function(std::string_view name);
BuiltinFn string_global_function(std::string_view name);

}  // namespace tovin
