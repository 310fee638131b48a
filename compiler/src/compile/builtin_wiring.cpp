/*
 * Fills the evaluator's library record with the lookup functions for global built-ins and modules.
 */
#include "compile/builtin_wiring.h"

#include "builtin/builtin_library.h"

namespace tovin {

BuiltinLibrary builtin_library() {
  BuiltinLibrary library;
  library.global_function = find_global_builtin;
  library.module = find_builtin_module_table;
  return library;
}

}  // namespace tovin
