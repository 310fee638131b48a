#pragma once
// How the evaluator reaches the built-in library, which sits above it: the top of the
// compiler hands the library's two lookups to the visitor.
#include <string_view>

#include "interner/interner.h"

namespace tovin {

struct Builtin;
struct BuiltinModuleTable;

struct BuiltinLibrary {
  // The global built-in function of that name, or null. The default knows none.
  const Builtin* (*global_function)(Identifier name) = [](Identifier) -> const Builtin* { return nullptr; };
  // The table of the built-in module that a URL ("sass:color", ...) names, or null.
  const BuiltinModuleTable* (*module)(std::string_view url) = [](std::string_view) -> const BuiltinModuleTable* {
    return nullptr;
  };
};

}  // namespace tovin
