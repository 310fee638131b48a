#include "evaluate/environment.h"

#include <string>
#include <utility>

#include "error/sass_error.h"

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
  return Rc<Environment>(new Environment(std::move(registry), std::move(scopes)));
}

Rc<Environment> Environment::new_closure() {
  Rc<Environment> closure(new Environment(registry_, scopes_.share_snapshot()));
  closure->content = content;
  return closure;
}

Result<SassValue> Environment::get_var(const VarNamespace& ns, Identifier name, SourceSpan name_span) {
  if (ns) return unbound_namespace_error(*ns);
  if (const SassValue* value = scopes_.find_var(name)) return *value;
  return SassError::from_text("Undefined variable.", name_span);
}

Result<bool> Environment::var_exists(const VarNamespace& ns, Identifier name) const {
  if (ns) return unbound_namespace_error(*ns);
  return scopes_.var_exists(name);
}

Status Environment::insert_var(const VarNamespace& ns, Identifier name, SassValue value, bool is_global,
                               bool global_assignment) {
  if (ns) return unbound_namespace_error(*ns);
  const size_t depth = scopes_.depth();
  if (!is_global && depth != 1) {
    std::optional<size_t> index = scopes_.remembered_index(name);
    if (!index) index = scopes_.var_scope_index(name);
    size_t target = index.value_or(depth - 1);
    // A global that is only read here is shadowed, not assigned, outside control flow.
    if (target == 0 && !global_assignment) target = depth - 1;
    scopes_.remember(name, target);
    scopes_.insert_var_in(target, name, std::move(value));
    return ok_status();
  }
  // Replaces a global, or makes one; no module can hold the variable yet.
  scopes_.insert_var_in(0, name, std::move(value));
  return ok_status();
}

Result<std::optional<Rc<const SassFunction>>> Environment::get_fn(Identifier name, const VarNamespace& ns) const {
  if (ns) return unbound_namespace_error(*ns);
  if (const auto* fn = scopes_.find_fn(name)) return std::optional<Rc<const SassFunction>>(*fn);
  return std::optional<Rc<const SassFunction>>();
}

Result<Rc<const MixinCallable>> Environment::get_mixin(const VarNamespace& ns, Identifier name,
                                                       SourceSpan name_span) const {
  if (ns) return unbound_namespace_error(*ns);
  if (const auto* mixin = scopes_.find_mixin(name)) return *mixin;
  return SassError::from_text("Undefined mixin.", name_span);
}

}  // namespace tovin
