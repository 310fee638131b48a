// @use and @forward: loading modules with their configurations, binding them to namespaces
// and forwarding their members.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ast/stmt_records.h"
#include "ast/stylesheet.h"
#include "builtin/modules/builtin_modules.h"
#include "error/sass_error.h"
#include "evaluate/visitor.h"
#include "evaluate/without_slash.h"
#include "module/configuration.h"
#include "module/map_views.h"
#include "module/module.h"
#include "options/compile_options.h"

namespace tovin {
namespace {

bool use_names_contain(const IdentifierSet& names, Identifier name) {
  for (Identifier n : names) {
    if (n == name) return true;
  }
  return false;
}

// `@use` binds the module to its namespace, or (`as *`) makes its members global unless one of
// its variables is already a global variable here.
Status use_add_module(Environment& env, const std::optional<Identifier>& ns, SourceSpan span,
                      const Rc<Module>& module) {
  if (ns) {
    if (env.modules()->contains(*ns)) {
      std::string message = "There's already a module with namespace \"";
      message += ns->as_str();
      message += "\".";
      return SassError::from_message(std::move(message), span);
    }
    env.modules()->insert(*ns, module);
    return ok_status();
  }
  for (const auto& entry : env.scopes().global_variables()->entries()) {
    if (module->var_exists(entry.name)) {
      std::string message = "This module and the new module both define a variable named \"$";
      message += entry.name.as_str();
      message += "\".";
      return SassError::from_message(std::move(message), span);
    }
  }
  env.global_modules().push_back(module);
  return ok_status();
}

// The view restricted to the names of a show list, or without those of a hide list.
template <class V>
MapViewPtr<V> forward_limited_view(const MapViewPtr<V>& view, const std::optional<IdentifierSet>& shown,
                                   const std::optional<IdentifierSet>& hidden) {
  if (shown) return LimitedMapView<V>::make(view, NameSet(std::vector<Identifier>(shown->begin(), shown->end())));
  if (hidden && !hidden->empty()) {
    std::vector<Identifier> kept = view->keys();
    std::erase_if(kept, [&hidden](Identifier n) { return use_names_contain(*hidden, n); });
    return LimitedMapView<V>::make(view, NameSet(std::move(kept)));
  }
  return view;
}

// Adds the module's members to the members of the module being run. A forward with a prefix
// or show/hide lists makes views of its own over the module; the module itself (which other
// stylesheets may hold) is never changed.
void forward_add_module(ModuleList& forwarded, const Rc<Module>& module, const AstForwardRule& rule,
                        StylesheetPtr tree) {
  const bool hides = rule.hidden_variables && !rule.hidden_variables->empty();
  const bool hides_callables = rule.hidden_mixins_and_functions && !rule.hidden_mixins_and_functions->empty();
  if (!rule.prefix && !rule.shown_variables && !rule.shown_mixins_and_functions && !hides && !hides_callables) {
    forwarded.modules.push_back(module);
    return;
  }
  ModuleScope scope = module->scope();
  if (rule.prefix) {
    const std::string prefix(*rule.prefix);
    scope.variables = PrefixedMapView<SassValue>::make(scope.variables, prefix);
    scope.mixins = PrefixedMapView<Rc<const MixinCallable>>::make(scope.mixins, prefix);
    scope.functions = PrefixedMapView<Rc<const SassFunction>>::make(scope.functions, prefix);
  }
  // Show and hide name members as they are forwarded, prefix included.
  scope.variables = forward_limited_view(scope.variables, rule.shown_variables, rule.hidden_variables);
  scope.mixins = forward_limited_view(scope.mixins, rule.shown_mixins_and_functions, rule.hidden_mixins_and_functions);
  scope.functions =
      forward_limited_view(scope.functions, rule.shown_mixins_and_functions, rule.hidden_mixins_and_functions);
  forwarded.modules.push_back(Module::new_forwarded(module, std::move(scope), &rule, std::move(tree)));
}

// The configuration a @forward passes on: the one in force without the rule's prefix on the
// names, narrowed to its shown or not hidden variables. Shares the entries of the one in force.
Rc<Configuration> forward_adapted_configuration(const Configuration& outer, const AstForwardRule& rule) {
  if (outer.values()->is_empty()) return Configuration::empty();
  MapViewPtr<ConfiguredValue> view = outer.values();
  if (rule.prefix) view = UnprefixedMapView<ConfiguredValue>::make(view, std::string(*rule.prefix));
  if (rule.shown_variables) {
    std::vector<Identifier> allowed;
    for (Identifier name : *rule.shown_variables) {
      if (view->contains_key(name)) allowed.push_back(name);
    }
    view = LimitedMapView<ConfiguredValue>::make(view, NameSet(std::move(allowed)));
  } else if (rule.hidden_variables) {
    std::vector<Identifier> allowed = view->keys();
    std::erase_if(allowed, [&rule](Identifier n) { return use_names_contain(*rule.hidden_variables, n); });
    view = LimitedMapView<ConfiguredValue>::make(view, NameSet(std::move(allowed)));
  }
  return Configuration::from_values(std::move(view));
}

}  // namespace

Status Visitor::load_module(std::string_view url, const Rc<Configuration>& module_configuration, SourceSpan span,
                            FunctionRef<Status(const Rc<Module>&)> use) {
  if (Rc<Module> builtin = build_builtin_module(url)) {
    if (module_configuration && module_configuration->is_explicit()) {
      return SassError::from_text("Built-in modules can't be configured.", *module_configuration->span());
    }
    return use(builtin);
  }

  // Each nested load runs a stylesheet, many native frames deep.
  auto level = TOVIN_TRY(depth_guard.enter_weighted(span, 8));
  StylesheetPtr stylesheet = TOVIN_TRY(load_stylesheet(url, span));
  std::string key = stylesheet->url;
  if (OsResult<std::string> canonical = options.fs->canonicalize(key); canonical.ok()) {
    key = std::move(canonical).take_value();
  }
  if (active_modules.contains(key)) {
    return SassError::from_text("Module loop: this module is already being loaded.", span);
  }
  active_modules.insert(key);
  Rc<Module> module = TOVIN_TRY(execute_module(std::move(stylesheet), module_configuration));
  active_modules.erase(key);
  return use(module);
}

Status Visitor::check_unused_configuration(const Configuration& config) {
  if (!config.is_explicit() || config.values()->is_empty()) return ok_status();
  // Names a limited view still lists after their entries went are not unused values.
  for (Identifier name : config.values()->keys()) {
    std::optional<ConfiguredValue> value = config.values()->get(name);
    if (!value) continue;
    return SassError::from_text("This variable was not declared with !default in the @used module.",
                                value->configuration_span.value_or(*config.span()));
  }
  return ok_status();
}

Result<StmtOutcome> Visitor::visit_use(const AstUseRule& rule) {
  Rc<Configuration> use_configuration;
  if (rule.configuration.empty()) {
    use_configuration = Configuration::empty();
  } else {
    Rc<ConfiguredValues> values = Rc<ConfiguredValues>::make();
    for (const ConfiguredVariable& entry : rule.configuration) {
      SassValue value = without_slash(TOVIN_TRY(visit_expr(entry.expr.node)));
      const SourceSpan name_span = entry.name.span;
      const SourceSpan expr_span = entry.expr.span;
      const SourceSpan covered{std::min(name_span.begin, expr_span.begin), std::max(name_span.end, expr_span.end)};
      values->insert(entry.name.node, ConfiguredValue{std::move(value), covered});
    }
    use_configuration = Configuration::from_map(std::move(values), rule.span);
  }

  std::optional<Identifier> ns;
  if (rule.namespace_) {
    std::string_view text = *rule.namespace_;
    while (text.starts_with("sass:")) text.remove_prefix(5);
    ns = Identifier::from_text(text);
  }
  const EnvironmentPtr env = environment;
  TOVIN_TRY(load_module(rule.url, use_configuration, rule.span,
                        [&](const Rc<Module>& module) { return use_add_module(*env, ns, rule.span, module); }));
  TOVIN_TRY(check_unused_configuration(*use_configuration));
  return StmtOutcome();
}

Result<StmtOutcome> Visitor::visit_forward(const AstForwardRule& rule) {
  Rc<Configuration> adapted = forward_adapted_configuration(*configuration, rule);
  // Forwarded into the environment the rule runs in; the rule lives in its stylesheet.
  const Rc<ModuleList> forwarded = environment->forwarded_modules();
  const StylesheetPtr tree = current_stylesheet;
  auto forward = [&](const Rc<Module>& module) {
    forward_add_module(*forwarded, module, rule, tree);
    return ok_status();
  };

  if (rule.configuration.empty()) {
    Rc<Configuration> outer = std::exchange(configuration, adapted);
    Status loaded = load_module(rule.url, nullptr, rule.span, forward);
    configuration = std::move(outer);
    TOVIN_TRY(std::move(loaded));
    return StmtOutcome();
  }

  Rc<ConfiguredValues> values = Rc<ConfiguredValues>::make();
  for (auto& [name, value] : adapted->values()->iter()) values->insert(name, std::move(value));
  for (const ConfiguredVariable& entry : rule.configuration) {
    if (entry.is_guarded) {
      std::optional<ConfiguredValue> passed = adapted->values()->remove(entry.name.node);
      if (passed && !passed->value.is_null()) {
        values->insert(entry.name.node, std::move(*passed));
        continue;
      }
    }
    SassValue value = without_slash(TOVIN_TRY(visit_expr(entry.expr.node)));
    values->insert(entry.name.node, ConfiguredValue{std::move(value), entry.expr.span});
  }
  const bool passes_values = !adapted->is_explicit() && !adapted->values()->is_empty();
  Rc<Configuration> new_configuration =
      Configuration::from_map(values, passes_values ? std::nullopt : std::optional<SourceSpan>(rule.span));
  TOVIN_TRY(load_module(rule.url, new_configuration, rule.span, forward));

  auto named_by_rule = [&rule](Identifier name, bool guarded_too) {
    for (const ConfiguredVariable& entry : rule.configuration) {
      if (entry.name.node == name && (guarded_too || !entry.is_guarded)) return true;
    }
    return false;
  };
  // What the forwarded module took is gone from the configuration in force too.
  for (Identifier name : adapted->values()->keys()) {
    if (!named_by_rule(name, false) && !values->contains(name)) adapted->values()->remove(name);
  }
  // Values passed through from outside are reported by the rule that wrote them.
  std::vector<Identifier> passed_through;
  for (const auto& entry : values->entries()) {
    if (!named_by_rule(entry.name, true)) passed_through.push_back(entry.name);
  }
  for (Identifier name : passed_through) values->remove(name);
  TOVIN_TRY(check_unused_configuration(*new_configuration));
  return StmtOutcome();
}

}  // namespace tovin
