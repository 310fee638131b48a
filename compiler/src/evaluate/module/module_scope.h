#pragma once
// ModuleScope: the members a module exposes, one view per kind.
#include "evaluate/module/map_view.h"
#include "utils/rc.h"
#include "value/sass_value.h"

namespace tovin {

struct SassFunction;
class MixinCallable;

// The members a module exposes, one view per kind. Copies share the views.
struct ModuleScope {
  MapViewPtr<SassValue> variables;
  MapViewPtr<Rc<const MixinCallable>> mixins;
  MapViewPtr<Rc<const SassFunction>> functions;

  // Three base views over new empty maps.
  static ModuleScope make_empty();
};

}  // namespace tovin
