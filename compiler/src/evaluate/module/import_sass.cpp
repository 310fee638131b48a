// Sass @import: the imported stylesheet runs as if its text stood at the rule.
#include <algorithm>
#include <utility>
#include <vector>

#include "ast/stmt_records.h"
#include "ast/stylesheet.h"
#include "error/sass_error.h"
#include "evaluate/nested_run.h"
#include "evaluate/visitor_state.h"
#include "evaluate/module/configuration.h"
#include "evaluate/module/map_views.h"
#include "evaluate/module/module.h"
#include "value/function.h"

namespace tovin {
namespace {

bool import_list_holds(const std::vector<Rc<Module>>& list, const Rc<Module>& module) {
  return std::find(list.begin(), list.end(), module) != list.end();
}

template <class V>
void import_add_keys(const MapViewPtr<V>& view, std::vector<Identifier>& out) {
  std::vector<Identifier> keys = view->keys();
  out.insert(out.end(), keys.begin(), keys.end());
}

// Each module of the list that has one of the names is replaced, in place, by a view of it
// without them.
void import_shadow_in_place(std::vector<Rc<Module>>& list, const NameSet& variables, const NameSet& functions,
                            const NameSet& mixins) {
  for (Rc<Module>& module : list) {
    if (Rc<Module> shadowed = Module::shadow_members(module, &variables, &functions, &mixins)) {
      module = std::move(shadowed);
    }
  }
}

// The variables visible here as an implicit configuration, inner scopes over outer ones, so
// that a forwarded module's !default variables take the importer's values.
Rc<Configuration> import_visible_variables(const Scopes& scopes) {
  Rc<ConfiguredValues> values = Rc<ConfiguredValues>::make();
  // Later inserts replace earlier ones, so the innermost value wins: $a set to 1 globally and to 2
  // in the current scope arrives as 2.
  for (const VariableScope* scope : scopes.variable_scopes_outermost_first()) {
    for (const auto& entry : scope->entries()) values->insert(entry.name, ConfiguredValue{entry.value, std::nullopt});
  }
  // Without a span the configuration counts as implicit, so load_module does not reject it for a
  // built-in module.
  return Configuration::from_map(std::move(values), std::nullopt);
}

}  // namespace

Status Visitor::import_sass_stylesheet(const AstSassImport& import) {
  // The key goes unused and no module is cached for the imported stylesheet: each @import runs it
  // again, whereas execute_module returns the cached module for a key it has already run.
  return loader_.load(import.url, import.span,
                      [&](const StylesheetPtr& stylesheet, const std::string&) { return run_import(*stylesheet); });
}

Status Visitor::run_import(const Stylesheet& stylesheet) {
  // With no @use or @forward the statements run directly in the importer's environment, under its
  // current parent and selector, and there are no members to merge afterwards.
  if (stylesheet.uses.empty() && stylesheet.forwards.empty()) {
    return visit_stylesheet(stylesheet);
  }

  const EnvironmentPtr importer = run_.environment;
  const Rc<ModuleList> forwarded = importer->forwarded_modules();
  // Marks where this run's forwards begin: with 2 modules before and 5 after, indexes 2 to 4 are
  // new.
  const size_t forwarded_before = forwarded->modules.size();

  {
    // Its CSS goes to the top level, with no enclosing rule for its selectors to nest in.
    NestedRun run(*this);
    run.environment(importer->new_import_environment());
    run.parent(CssTree::ROOT);
    run.rule_selector(std::nullopt);
    // Has to read the importer's variables here, before the merge below removes some of them. A
    // stylesheet with @use alone keeps the configuration in force.
    if (!stylesheet.forwards.empty()) run.configuration(import_visible_variables(importer->scopes()));
    TOVIN_TRY(visit_stylesheet(stylesheet));
  }

  // Only what this run forwarded is merged.
  std::vector<Rc<Module>>& forwarded_list = forwarded->modules;
  std::vector<Rc<Module>> new_forwards(forwarded_list.begin() + static_cast<ptrdiff_t>(forwarded_before),
                                       forwarded_list.end());
  if (!new_forwards.empty()) {
    std::vector<Rc<Module>> to_merge;
    for (const Rc<Module>& module : new_forwards) {
      // A module is left out only if both hold: the importer had forwarded it before this run, and
      // it is among the importer's global modules.
      const bool already_visible =
          std::find(forwarded_list.begin(), forwarded_list.begin() + static_cast<ptrdiff_t>(forwarded_before),
                    module) != forwarded_list.begin() + static_cast<ptrdiff_t>(forwarded_before) &&
          import_list_holds(importer->global_modules(), module);
      if (!already_visible) to_merge.push_back(module);
    }

    std::vector<Identifier> variable_names, function_names, mixin_names;
    for (const Rc<Module>& module : to_merge) {
      import_add_keys(module->scope().variables, variable_names);
      import_add_keys(module->scope().functions, function_names);
      import_add_keys(module->scope().mixins, mixin_names);
    }
    const NameSet variables(std::move(variable_names));
    const NameSet functions(std::move(function_names));
    const NameSet mixins(std::move(mixin_names));

    if (importer->at_global_scope()) {
      // Cut back first, because the new tail may include modules that are already visible: 2
      // before and 3 new, 1 of them visible, gives 2 here and 4 after the append.
      forwarded_list.resize(forwarded_before);
      std::vector<Rc<Module>>& imported = importer->imported_modules()->modules;
      // Shadowing comes before the new modules join the lists; in the other order they would lose
      // their own members.
      import_shadow_in_place(imported, variables, functions, mixins);
      import_shadow_in_place(forwarded_list, variables, functions, mixins);
      imported.insert(imported.end(), to_merge.begin(), to_merge.end());
      forwarded_list.insert(forwarded_list.end(), to_merge.begin(), to_merge.end());
    } else {
      // Bound by reference, so lists created here stay with the importer. They start with one list
      // per level of scope depth, and the new modules go into the last.
      Rc<NestedModuleLists>& nested = importer->nested_forwarded_modules();
      if (!nested) {
        nested = Rc<NestedModuleLists>::make();
        nested->lists.resize(importer->scopes().depth());
      }
      std::vector<Rc<Module>>& last = nested->lists.back();
      last.insert(last.end(), to_merge.begin(), to_merge.end());
    }

    Scopes& scopes = importer->scopes();
    // The importer's own innermost definitions of the merged names are dropped, so that they do
    // not stand beside the forwarded members.
    for (Identifier name : variables.names()) scopes.remove_innermost_var(name);
    for (Identifier name : functions.names()) scopes.remove_innermost_fn(name);
    for (Identifier name : mixins.names()) scopes.remove_innermost_mixin(name);
  }

  return ok_status();
}

}  // namespace tovin
