// @forward: a module's members added to those of the module being run, under a prefix and
// narrowed by show and hide, with the configuration in force passed on.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ast/stmt_records.h"
#include "ast/stylesheet.h"
#include "evaluate/nested_run.h"
#include "evaluate/visitor_state.h"
#include "evaluate/without_slash.h"
#include "evaluate/module/configuration.h"
#include "evaluate/module/map_views.h"
#include "evaluate/module/module.h"
#include "value/function.h"

namespace tovin {
namespace {

// The names of `view` that a hide list leaves, or none when it hides nothing.
template <class V>
std::optional<NameSet> forward_names_not_hidden(const MapView<V>& view, const std::optional<IdentifierSet>& hidden) {
  if (!hidden || hidden->empty()) return std::nullopt;
  const NameSet hidden_names(std::vector<Identifier>(hidden->begin(), hidden->end()));
  std::vector<Identifier> kept = view.keys();
  std::erase_if(kept, [&hidden_names](Identifier n) { return hidden_names.contains(n); });
  return NameSet(std::move(kept));
}

// The view restricted to the names of a show list, or without those of a hide list. A shown
// name stays reachable even when the module defines it only later (by a global assignment).
template <class V>
MapViewPtr<V> forward_limited_view(MapViewPtr<V> view, const std::optional<IdentifierSet>& shown,
                                   const std::optional<IdentifierSet>& hidden) {
  if (shown) return LimitedMapView<V>::make(view, NameSet(std::vector<Identifier>(shown->begin(), shown->end())));
  if (std::optional<NameSet> kept = forward_names_not_hidden(*view, hidden)) {
    return LimitedMapView<V>::make(std::move(view), std::move(*kept));
  }
  return view;
}

// Adds the module's members to the members of the module being run. A forward with a prefix
// or show/hide lists makes views of its own over the module; the module itself (which other
// stylesheets may hold) is never changed.
void forward_add_module(ModuleList& forwarded, const Rc<Module>& module, const AstForwardRule& rule) {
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
  // Narrowed after the prefix: show and hide name what users of the forwarding module see.
  scope.variables = forward_limited_view(scope.variables, rule.shown_variables, rule.hidden_variables);
  scope.mixins = forward_limited_view(scope.mixins, rule.shown_mixins_and_functions, rule.hidden_mixins_and_functions);
  scope.functions =
      forward_limited_view(scope.functions, rule.shown_mixins_and_functions, rule.hidden_mixins_and_functions);
  forwarded.modules.push_back(Module::new_forwarded(module, std::move(scope)));
}

// The configuration a @forward passes on: the one in force narrowed to the shown or not hidden
// variables, then without the rule's prefix on the names. The configuration in force names
// variables as users of the forwarding module do, as the show and hide lists do, so it is
// narrowed before the prefix is taken off. Shares the entries of the one in force.
Rc<Configuration> forward_adapted_configuration(const Configuration& outer, const AstForwardRule& rule) {
  if (outer.values()->is_empty()) return Configuration::empty();
  MapViewPtr<ConfiguredValue> view = outer.values();
  if (rule.shown_variables) {
    std::vector<Identifier> allowed;
    for (Identifier name : *rule.shown_variables) {
      if (view->contains_key(name)) allowed.push_back(name);
    }
    view = LimitedMapView<ConfiguredValue>::make(std::move(view), NameSet(std::move(allowed)));
  } else if (std::optional<NameSet> kept = forward_names_not_hidden(*view, rule.hidden_variables)) {
    view = LimitedMapView<ConfiguredValue>::make(std::move(view), std::move(*kept));
  }
  if (rule.prefix) view = UnprefixedMapView<ConfiguredValue>::make(view, std::string(*rule.prefix));
  return Configuration::from_values(std::move(view));
}

}  // namespace

Result<StmtOutcome> Visitor::visit_forward(const AstForwardRule& rule) {
  Rc<Configuration> adapted = forward_adapted_configuration(*loader_.configuration(), rule);
  // Forwarded into the environment the rule runs in.
  const Rc<ModuleList> forwarded = run_.environment->forwarded_modules();
  auto forward = [&](const Rc<Module>& module) {
    forward_add_module(*forwarded, module, rule);
    return ok_status();
  };

  if (rule.configuration.empty()) {
    NestedRun run(*this);
    run.configuration(adapted);
    TOVIN_TRY(load_module(rule.url, nullptr, rule.span, forward));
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
  TOVIN_TRY(ModuleLoader::check_unused_configuration(*new_configuration));
  return StmtOutcome();
}

}  // namespace tovin
