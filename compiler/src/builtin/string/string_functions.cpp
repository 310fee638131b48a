#include "builtin/module_functions.h"

namespace tovin {

// None of this module's functions is built yet.
BuiltinFn string_global_function(std::string_view) { return {}; }

}  // namespace tovin
