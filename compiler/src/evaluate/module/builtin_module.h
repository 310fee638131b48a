#pragma once
// A built-in module built from the table the library hands out.
#include "utils/rc.h"

namespace tovin {

class Module;
struct BuiltinModuleTable;

// A fresh module: its functions (the rows with a member name, in row order, each with a new
// id), then its variables and its mixins.
Rc<Module> build_builtin_module(const BuiltinModuleTable& table);

}  // namespace tovin
