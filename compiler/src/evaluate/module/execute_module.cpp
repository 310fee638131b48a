// Visitor::execute_module: a parsed stylesheet run once as a module, and its member views.
#include <utility>
#include <vector>

#include "ast/stylesheet.h"
#include "evaluate/media_query_sources.h"
#include "evaluate/visitor.h"
#include "evaluate/module/configuration.h"
#include "evaluate/module/map_views.h"
#include "evaluate/module/module.h"
#include "selector/extend/extension_store.h"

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

Result<Rc<Module>> Visitor::execute_module(StylesheetPtr stylesheet, Rc<Configuration> module_configuration,
                                           const std::string& key) {
  if (Rc<Module> cached = loader.cached_module(key)) return cached;

  Rc<Environment> module_env = Environment::make(scope_maps);
  EnvironmentPtr outer_env = std::exchange(environment, module_env->new_closure());
  std::unique_ptr<ExtensionStore> outer_store =
      std::exchange(extension_store, std::make_unique<ExtensionStore>(start_span));
  const CssTreeIdx outer_parent = std::exchange(current_parent, CssTree::ROOT);
  std::optional<ExtendedSelector> outer_rule_selector = std::exchange(enclosing_rule_selector, std::nullopt);
  std::optional<std::vector<MediaQuery>> outer_media = std::exchange(media_context, std::nullopt);
  Rc<const MediaQuerySources> outer_media_sources = std::exchange(merged_media_sources, nullptr);
  std::optional<std::string> outer_declaration = std::exchange(enclosing_declaration, std::nullopt);
  Rc<Configuration> outer_configuration;
  if (module_configuration) outer_configuration = std::exchange(loader.configuration(), std::move(module_configuration));
  constexpr uint16_t kModuleClearedFlags =
      ContextFlags::KEYFRAMES_BODY | ContextFlags::AT_RULE_BODY | ContextFlags::STYLE_RULE_EXCLUDED;
  const ContextFlags outer_context = context;
  context.clear(kModuleClearedFlags);

  Status run = visit_stylesheet(*stylesheet);
  if (!run.ok()) {
    // The error ends the compilation; the environment and the store that the compilation's
    // selectors were registered in go back.
    environment = std::move(outer_env);
    extension_store = std::move(outer_store);
    return std::move(run).take_error();
  }

  current_parent = outer_parent;
  enclosing_rule_selector = std::move(outer_rule_selector);
  media_context = std::move(outer_media);
  merged_media_sources = std::move(outer_media_sources);
  enclosing_declaration = std::move(outer_declaration);
  extension_store = std::move(outer_store);
  context.restore_bits(outer_context, kModuleClearedFlags);
  if (outer_configuration) loader.configuration() = std::move(outer_configuration);
  environment = std::move(outer_env);

  const Scopes& scopes = module_env->scopes();
  const ModuleList& forwarded = *module_env->forwarded_modules();
  ModuleScope scope{
      execute_member_view(scopes.global_variables(), forwarded, &ModuleScope::variables),
      execute_member_view(scopes.global_mixins(), forwarded, &ModuleScope::mixins),
      execute_member_view(scopes.global_functions(), forwarded, &ModuleScope::functions),
  };
  Rc<Module> module = Module::new_environment(std::move(scope));
  loader.cache_module(key, module);
  return module;
}

}  // namespace tovin
