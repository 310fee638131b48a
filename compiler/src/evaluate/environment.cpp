#include "evaluate/environment.h"

#include <string>
#include <utility>

#include "error/sass_error.h"
#include "evaluate/module/module.h"
#include "utils/shortcuts.h"

namespace tovin {

ErrorPtr unbound_namespace_error(const Located<Identifier>& ns) {
  std::string message = "There is no module with the namespace \"";
  message += ns.node.as_str();
  message += "\".";
  return SassError::from_message(std::move(message), ns.span);
}

Rc<Environment> Environment::make(Rc<ScopeMapRegistry> registry) {
  if (!registry) registry = Rc<ScopeMapRegistry>::make();
  Scopes scopes(registry);
  Rc<Environment> env(new Environment(std::move(registry), std::move(scopes)));
  env->modules_ = Rc<ModuleTable>::make();
  env->forwarded_modules_ = Rc<ModuleList>::make();
  env->imported_modules_ = Rc<ModuleList>::make();
  return env;
}

Rc<Environment> Environment::new_closure() {
  Rc<Environment> closure(new Environment(registry_, scopes_.share_snapshot()));
  closure->content = content;
  closure->modules_ = modules_;
  closure->global_modules_ = global_modules_;
  closure->forwarded_modules_ = forwarded_modules_;
  closure->imported_modules_ = imported_modules_;
  closure->nested_forwarded_modules_ = nested_forwarded_modules_;
  return closure;
}

// Shortcut: reused call environments, beside new_closure (a new environment for each call).
// While shortcuts_on(), a call takes the environment of an ended call of this closure, brought
// up to date with what new_closure would copy; with none spare, one of another depth, or the
// switch off, it gets a new closure, and end_call keeps nothing. Compared with new environments
// by compiler/tests/evaluate/evaluator_shortcuts_test.cpp and compiler/tests/differential/.
Rc<Environment> Environment::call_environment() {
  if (!shortcuts_on() || spare_calls_.empty()) return new_closure();
  Rc<Environment> call = std::move(spare_calls_.back());
  spare_calls_.pop_back();
  // An includer hands out content environments at whatever depth it is: one of another depth
  // would keep scopes that are gone, or lack some.
  if (call->scopes_.depth() != scopes_.depth()) return new_closure();
  scopes_.refresh_snapshot(call->scopes_);
  // Mostly the handles it has already: each is assigned only when it differs.
  auto refresh = [](auto& slot, const auto& from) {
    if (slot != from) slot = from;
  };
  refresh(call->content, content);
  refresh(call->modules_, modules_);
  refresh(call->global_modules_, global_modules_);
  refresh(call->forwarded_modules_, forwarded_modules_);
  refresh(call->imported_modules_, imported_modules_);
  refresh(call->nested_forwarded_modules_, nested_forwarded_modules_);
  return call;
}

void Environment::end_call(Rc<Environment> call) {
  if (!shortcuts_on() || !call.unique() || spare_calls_.size() >= kSpareCalls ||
      call->scopes_.depth() != scopes_.depth()) {
    return;
  }
  // What the call made of its own goes now, not when the next call starts.
  if (call->nested_forwarded_modules_ != nested_forwarded_modules_) {
    call->nested_forwarded_modules_ = nested_forwarded_modules_;
  }
  spare_calls_.push_back(std::move(call));
}

Rc<Environment> Environment::new_import_environment(bool share_forwards) {
  Rc<Environment> env(new Environment(registry_, scopes_.share_snapshot()));
  env->content = content;
  env->modules_ = Rc<ModuleTable>::make();
  env->forwarded_modules_ = share_forwards ? forwarded_modules_ : Rc<ModuleList>::make();
  env->imported_modules_ = imported_modules_;
  env->nested_forwarded_modules_ = nested_forwarded_modules_;
  return env;
}

Result<Rc<Module>> Environment::module_for(const Located<Identifier>& ns) const {
  if (const Rc<Module>* module = modules_->find(ns.node)) return *module;
  return unbound_namespace_error(ns);
}

// Shortcut: remembered namespace positions, beside the table's own lookup (find_position).
// While shortcuts_on(), the position where the namespace was found last is tried first, checked
// against the entry there; a miss, or the switch off, looks the name up. Compared with the
// lookup by compiler/tests/evaluate/evaluator_shortcuts_test.cpp and compiler/tests/differential/.
const Module* Environment::module_named(Identifier ns) const {
  uint32_t& remembered = namespace_positions_[ns.key() & (kRememberedNamespaces - 1)];
  if (shortcuts_on()) {
    if (const Rc<Module>* module = modules_->value_at(remembered, ns)) return module->get();
  }
  const uint32_t at = modules_->find_position(ns);
  if (at == ModuleTable::npos) return nullptr;
  remembered = at;
  return modules_->value_at(at).get();
}

template <class Has>
Rc<Module> Environment::module_with(Has&& has) const {
  if (nested_forwarded_modules_) {
    const auto& lists = nested_forwarded_modules_->lists;
    for (size_t i = lists.size(); i-- > 0;) {
      for (size_t j = lists[i].size(); j-- > 0;) {
        if (has(*lists[i][j])) return lists[i][j];
      }
    }
  }
  for (const Rc<Module>& module : imported_modules_->modules) {
    if (has(*module)) return module;
  }
  for (size_t i = global_modules_.size(); i-- > 0;) {
    if (has(*global_modules_[i])) return global_modules_[i];
  }
  return nullptr;
}

Result<SassValue> Environment::get_var_outside_scopes(const VarNamespace& ns, Identifier name,
                                                       SourceSpan name_span) {
  if (ns) {
    const Module* module = module_named(ns->node);
    if (!module) return unbound_namespace_error(*ns);
    if (std::optional<SassValue> value = module->get_var(name)) return std::move(*value);
    return SassError::from_text("Undefined variable.", name_span);
  }
  if (Rc<Module> module = module_with([name](const Module& m) { return m.var_exists(name); })) {
    if (std::optional<SassValue> value = module->get_var(name)) return std::move(*value);
  }
  return SassError::from_text("Undefined variable.", name_span);
}

Result<bool> Environment::var_exists(const VarNamespace& ns, Identifier name) const {
  if (ns) {
    const Module* module = module_named(ns->node);
    if (!module) return unbound_namespace_error(*ns);
    return module->var_exists(name);
  }
  return scopes_.var_exists(name);
}

Status Environment::insert_var(const VarNamespace& ns, Identifier name, SassValue&& value, bool is_global,
                               bool global_assignment, SourceSpan name_span) {
  if (ns) {
    Rc<Module> module = TOVIN_TRY(module_for(*ns));
    return module->set_var(name, name_span, std::move(value));
  }
  const size_t depth = scopes_.depth();
  if (!is_global && depth != 1) {
    // The innermost scope that holds the name: the variable is found once and assigned where
    // it is.
    size_t target = depth - 1;
    SassValue* slot = scopes_.find_var_slot(name, target);
    if (!slot) target = depth - 1;
    // A global that is only read here is shadowed, not assigned, outside control flow.
    if (target == 0 && !global_assignment) {
      target = depth - 1;
      slot = nullptr;
    }
    if (slot) {
      *slot = std::move(value);
    } else {
      scopes_.insert_var_in(target, name, std::move(value));
    }
    return ok_status();
  }
  if (SassValue* slot = scopes_.global_var_slot(name)) {
    *slot = std::move(value);
    return ok_status();
  }
  // A variable that a module in view defines is assigned there.
  if (Rc<Module> module = module_with([name](const Module& m) { return m.var_exists(name); })) {
    return module->set_var(name, name_span, std::move(value));
  }
  scopes_.insert_var_in(0, name, std::move(value));
  return ok_status();
}

std::optional<SassValue> Environment::module_var_for_global_assignment(Identifier name) const {
  if (scopes_.global_has_var(name)) return std::nullopt;
  Rc<Module> module = module_with([name](const Module& m) { return m.var_exists(name); });
  if (!module) return std::nullopt;
  return module->get_var(name);
}

std::optional<SassValue> Environment::take_var_to_replace(Identifier name, bool is_global, bool global_assignment) {
  // Where get_var reads: the innermost scope holding the name.
  size_t innermost = 0;
  SassValue* slot = scopes_.find_var_slot(name, innermost);
  if (!slot) return std::nullopt;  // a module's variable
  // Where insert_var assigns.
  const size_t depth = scopes_.depth();
  size_t target = 0;
  if (!is_global && depth != 1) {
    target = innermost;
    if (target == 0 && !global_assignment) target = depth - 1;
  }
  if (target != innermost) return std::nullopt;
  return slot->take();
}

Result<const Rc<const SassFunction>*> Environment::find_module_fn(Identifier name,
                                                                 const Located<Identifier>& ns) const {
  const Module* module = module_named(ns.node);
  if (!module) return unbound_namespace_error(ns);
  return module->find_fn(name);
}

Result<const Rc<const SassFunction>*> Environment::find_unqualified_fn(Identifier name) const {
  if (const Rc<const SassFunction>* fn = scopes_.find_fn(name)) return fn;
  // The module stays held by this environment's lists, and so its function.
  if (Rc<Module> module = module_with([name](const Module& m) { return m.scope().functions->contains_key(name); })) {
    return module->find_fn(name);
  }
  return static_cast<const Rc<const SassFunction>*>(nullptr);
}

Result<Rc<const MixinCallable>> Environment::get_mixin(const VarNamespace& ns, Identifier name,
                                                       SourceSpan name_span) const {
  if (ns) {
    const Module* module = module_named(ns->node);
    if (!module) return unbound_namespace_error(*ns);
    if (std::optional<Rc<const MixinCallable>> mixin = module->get_mixin(name)) return std::move(*mixin);
    return SassError::from_text("Undefined mixin.", name_span);
  }
  if (const auto* mixin = scopes_.find_mixin(name)) return *mixin;
  if (Rc<Module> module = module_with([name](const Module& m) { return m.scope().mixins->contains_key(name); })) {
    if (std::optional<Rc<const MixinCallable>> mixin = module->get_mixin(name)) return std::move(*mixin);
  }
  return SassError::from_text("Undefined mixin.", name_span);
}

}  // namespace tovin
