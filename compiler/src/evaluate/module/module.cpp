/*
 * Builds the module records and implements the writes and the narrowing that work on their three
 * member tables: variables, functions and mixins. Each factory pairs a kind with a scope of views;
 * the forwarded and shadowed ones also keep the module they present. Builders fill a built-in
 * module through the insert methods, while assignments from a stylesheet come through set_var,
 * which checks the kind and then the name before it writes.
 */
#include "evaluate/module/module.h"

#include <utility>
#include <vector>

#include "ast/stylesheet.h"
#include "error/sass_error.h"
#include "evaluate/environment.h"
#include "evaluate/module/map_views.h"
#include "value/function.h"

namespace tovin {

Module::Module(Kind kind, ModuleScope scope) : kind_(kind), scope_(std::move(scope)) {}
Module::~Module() = default;

Rc<Module> Module::new_builtin() { return Rc<Module>(new Module(Kind::Builtin, ModuleScope::make_empty())); }

Rc<Module> Module::new_forwarded(Rc<Module> inner, ModuleScope scope) {
  Rc<Module> module(new Module(Kind::Forwarded, std::move(scope)));
  module->inner_ = std::move(inner);
  return module;
}

Rc<Module> Module::new_environment(ModuleScope scope) {
  return Rc<Module>(new Module(Kind::Environment, std::move(scope)));
}

Status Module::set_var(Identifier name, SourceSpan name_span, SassValue value) {
  if (kind_ == Kind::Builtin) return SassError::from_text("Cannot modify built-in variable.", name_span);
  // Tested first: a base view would add an unknown name rather than refuse it.
  if (!scope_.variables->contains_key(name)) return SassError::from_text("Undefined variable.", name_span);
  // Through a merged view the value lands in the last view that holds the name, the same one a
  // read finds.
  scope_.variables->insert(name, std::move(value));
  return ok_status();
}

// Writes straight to the view, because set_var turns away modules of kind Builtin.
void Module::insert_builtin_var(std::string_view name, SassValue value) {
  scope_.variables->insert(Identifier::from_text(name), std::move(value));
}

void Module::insert_builtin_fn(std::string_view name, BuiltinFn fn, bool updates_first_argument) {
  const Identifier id = Identifier::from_text(name);
  Builtin builtin = Builtin::make(std::move(fn));
  // Set before the move below: the function is const once made.
  builtin.updates_first_argument = updates_first_argument;
  scope_.functions->insert(id, Rc<const SassFunction>::make(SassFunction::builtin(id, std::move(builtin))));
}

void Module::insert_builtin_mixin(std::string_view name, BuiltinMixinFn fn) {
  scope_.mixins->insert(Identifier::from_text(name), Rc<const MixinCallable>::make(std::move(fn)));
}

namespace {

// The view without the names of `hidden`, or null when it shows none of them.
template <class V>
MapViewPtr<V> module_shadowed_view(const MapViewPtr<V>& view, const NameSet* hidden) {
  // Null means nothing to hide here, so the caller keeps the view it has.
  if (!hidden || view->is_empty()) return nullptr;
  bool meets = false;
  for (Identifier name : hidden->names()) {
    if (view->contains_key(name)) {
      meets = true;
      break;
    }
  }
  if (!meets) return nullptr;
  // The limited view takes the names to show, so the hidden ones are subtracted from today's keys:
  // a, b, c without b leaves a, c. A name d added beneath later stays out of sight, but new values
  // of a still show.
  std::vector<Identifier> kept = view->keys();
  std::erase_if(kept, [hidden](Identifier n) { return hidden->contains(n); });
  return LimitedMapView<V>::make(view, NameSet(std::move(kept)));
}

}  // namespace

Rc<Module> Module::shadow_members(const Rc<Module>& module, const NameSet* variables, const NameSet* functions,
                                  const NameSet* mixins) {
  const ModuleScope& scope = module->scope();
  MapViewPtr<SassValue> shadowed_variables = module_shadowed_view(scope.variables, variables);
  MapViewPtr<Rc<const SassFunction>> shadowed_functions = module_shadowed_view(scope.functions, functions);
  MapViewPtr<Rc<const MixinCallable>> shadowed_mixins = module_shadowed_view(scope.mixins, mixins);
  if (!shadowed_variables && !shadowed_functions && !shadowed_mixins) return nullptr;
  // The scope lists mixins before functions, unlike this method's parameters. A table that lost
  // nothing is shared as it is.
  ModuleScope narrowed{shadowed_variables ? shadowed_variables : scope.variables,
                       shadowed_mixins ? shadowed_mixins : scope.mixins,
                       shadowed_functions ? shadowed_functions : scope.functions};
  Rc<Module> shadowed(new Module(Kind::Shadowed, std::move(narrowed)));
  shadowed->inner_ = module;
  return shadowed;
}

}  // namespace tovin
