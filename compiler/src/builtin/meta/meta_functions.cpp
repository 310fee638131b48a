#include "builtin/module_functions.h"

namespace tovin {

// None of this module's functions is built yet.
BuiltinFn meta_global_function(std::string_view) { return {}; }

std::span<const BuiltinMember> meta_module_members() { return {}; }

}  // namespace tovin
