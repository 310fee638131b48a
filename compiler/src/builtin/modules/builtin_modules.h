#pragma once
#include <string_view>

#include "utils/rc.h"

namespace tovin {

class Module;

// The built-in modules. Each call builds a new module whose members carry new ids.
Rc<Module> build_color_module();
Rc<Module> build_list_module();
Rc<Module> build_map_module();
Rc<Module> build_math_module();
Rc<Module> build_meta_module();
Rc<Module> build_selector_module();
Rc<Module> build_string_module();

// The module that a built-in URL ("sass:color", ...) names, built fresh; null for any other URL.
Rc<Module> build_builtin_module(std::string_view url);

}  // namespace tovin
