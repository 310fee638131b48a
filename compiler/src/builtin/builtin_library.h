#pragma once
// The built-in library's two lookups, which the top of the compiler hands to the evaluator.
#include <string_view>

namespace tovin {

class Identifier;
struct Builtin;
struct BuiltinModuleTable;

// The global built-in function of that name, or null.
const Builtin* find_global_builtin(Identifier name);
// The table of the built-in module that a URL ("sass:color", ...) names; null for any other URL.
const BuiltinModuleTable* find_builtin_module_table(std::string_view url);

// Interns every name the built-in library uses while compiling (global and member function
// names, module variables and mixins) and builds its global function table, so that all of them
// come before the first request's own names, which die with the request.
void intern_builtin_names();

}  // namespace tovin
