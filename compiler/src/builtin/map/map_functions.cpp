#include "builtin/module_functions.h"

namespace tovin {

// None of this module's functions is built yet.
BuiltinFn map_global_function(std::string_view) { return {}; }

std::span<const BuiltinMember> map_module_members() { return {}; }

}  // namespace tovin
