// Visitor::execute_module: a parsed stylesheet run once as a module, and its member views.
#include <utility>
#include <vector>

#include "ast/stylesheet.h"
#include "evaluate/media_query_sources.h"
#include "evaluate/nested_run.h"
#include "evaluate/visitor_state.h"
#include "evaluate/module/configuration.h"
#include "evaluate/module/map_views.h"
#include "evaluate/module/module.h"
#include "evaluate/rule_registry.h"

namespace tovin {
namespace {

// A module's members of one kind: its own public ones, read first, then those of the modules
// it forwarded, the last forwarded first.
template <class V>
MapViewPtr<V> execute_member_view(Rc<ScopeMap<V>> global_map, const ModuleList& forwarded,
                                  MapViewPtr<V> ModuleScope::*kind) {
  MapViewPtr<V> own = PublicMemberMapView<V>::make(BaseMapView<V>::make(std::move(global_map)));
  if (forwarded.modules.empty()) return own;
  std::vector<MapViewPtr<V>> views;
  views.reserve(forwarded.modules.size() + 1);
  for (const Rc<Module>& module : forwarded.modules) {
    const MapViewPtr<V>& view = module->scope().*kind;
    if (!view->is_empty()) views.push_back(view);
  }
  views.push_back(std::move(own));
  return MergedMapView<V>::make(std::move(views));
}

}  // namespace

Result<Rc<Module>> Visitor::execute_module(const StylesheetPtr& stylesheet, Rc<Configuration> module_configuration,
                                           const std::string& key) {
  if (Rc<Module> cached = loader_.cached_module(key)) return cached;

  Rc<Environment> module_env = Environment::make(memo_.scope_maps);
  {
    // A module runs at the top of an output and an extension store of its own, outside the
    // rules, media and declarations of the rule that loaded it.
    NestedRun run(*this);
    run.environment(module_env->new_closure());
    run.rules(std::make_unique<RuleRegistry>(start_span_));
    run.parent(CssTree::ROOT);
    run.rule_selector(std::nullopt);
    run.media(std::nullopt, nullptr);
    run.declaration(std::nullopt);
    if (module_configuration) run.configuration(std::move(module_configuration));
    run.flags(ContextFlags::MODULE_RESET, false);
    TOVIN_TRY(visit_stylesheet(*stylesheet));
  }

  const Scopes& scopes = module_env->scopes();
  const ModuleList& forwarded = *module_env->forwarded_modules();
  ModuleScope scope{
      execute_member_view(scopes.global_variables(), forwarded, &ModuleScope::variables),
      execute_member_view(scopes.global_mixins(), forwarded, &ModuleScope::mixins),
      execute_member_view(scopes.global_functions(), forwarded, &ModuleScope::functions),
  };
  Rc<Module> module = Module::new_environment(std::move(scope));
  loader_.cache_module(key, module);
  return module;
}

}  // namespace tovin
