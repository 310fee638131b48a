/*
 * Builds a scope without members: each kind gets a base view over a map of its own, so no two
 * scopes made here share entries.
 */
#include "evaluate/module/module_scope.h"

#include "evaluate/mixin_callable.h"
#include "evaluate/module/map_views.h"
#include "value/function.h"

namespace tovin {

ModuleScope ModuleScope::make_empty() {
  return ModuleScope{
      BaseMapView<SassValue>::make(Rc<ScopeMap<SassValue>>::make()),
      BaseMapView<Rc<const MixinCallable>>::make(Rc<ScopeMap<Rc<const MixinCallable>>>::make()),
      BaseMapView<Rc<const SassFunction>>::make(Rc<ScopeMap<Rc<const SassFunction>>>::make()),
  };
}

}  // namespace tovin
