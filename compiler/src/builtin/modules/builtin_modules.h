#pragma once
// The built-in modules, built from their tables.
#include <string_view>

#include "utils/rc.h"

namespace tovin {

class Module;

// The module that a built-in URL ("sass:color", ...) names, built fresh with new ids; null for
// any other URL.
Rc<Module> build_builtin_module(std::string_view url);

}  // namespace tovin
