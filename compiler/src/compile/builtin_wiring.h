#pragma once
// The built-in library as the evaluator takes it.
#include "evaluate/builtin_library.h"

namespace tovin {

// The lookups of builtin/, for a visitor's `builtin_library`.
BuiltinLibrary builtin_library();

}  // namespace tovin
