#pragma once
// The module lists and namespace tables that environments share.
#include <vector>

#include "evaluate/scope_map.h"
#include "utils/rc.h"

namespace tovin {

class Module;

// Namespaces bound by @use, walked in the interned order of the names.
using ModuleTable = ScopeMap<Rc<Module>>;

// A list of modules that an environment and its closures share: forwarded or imported ones.
struct ModuleList : RcObject {
  std::vector<Rc<Module>> modules;
};

// The modules forwarded by stylesheets imported below the top level: one list per scope
// level that existed when the first such import ran; imports add to the last one.
struct NestedModuleLists : RcObject {
  std::vector<std::vector<Rc<Module>>> lists;
};

}  // namespace tovin
