#pragma once
// Environment: what running code reaches by name, and the modules it sees.
#include <array>
#include <cstdint>
#include <optional>

#include "ast/located.h"
#include "error/result.h"
#include "evaluate/content_closure.h"
#include "evaluate/forward.h"
#include "evaluate/scopes.h"
#include "interner/interner.h"
#include "evaluate/module/module_lists.h"
#include "source/source_span.h"
#include "utils/rc.h"
#include "value/sass_value.h"

namespace tovin {

// An optional namespace with the span it was written at, as in `ns.$x`.
using VarNamespace = std::optional<Located<Identifier>>;

// Everything running code reaches by name: variables, functions and mixins in nested scopes.
// Held through Rc: the visitor's current environment, and each closure's own (made by
// `new_closure`), share the scopes that existed when the closure was taken (a chain of frames,
// not a copy of it, so that a closure costs the same at any depth).
//
// Beside the scopes it holds the modules in view: those @use bound to a namespace, those used
// `as *`, and those that @forward and @import made visible. A name that no scope holds is
// looked for in them.
class Environment final : public RcObject {
 public:
  // One empty global scope, its maps filed in `registry`. The environments of one compilation
  // (the main one, and later each module's) share one registry, so that one call breaks
  // every cycle; without one, a registry of its own is made.
  static Rc<Environment> make(Rc<ScopeMapRegistry> registry = nullptr);

  // The environment a function, mixin or content block closes over: the same scopes,
  // namespace table and module lists, except for a list of its own of the `as *` modules.
  Rc<Environment> new_closure();
  // The environment one call of this closure runs in, its own scope not yet entered: what
  // `new_closure` gives, but (a shortcut, see environment.cpp) taken up again from a call that
  // ended when there is one, so that a call allocates no environment, stack or scope map of its
  // own.
  Rc<Environment> call_environment();
  // Takes back the environment that `call_environment` gave, once its call has left its scope,
  // unless something still holds it.
  void end_call(Rc<Environment> call);
  // The environment an imported stylesheet with module rules runs in: the same scope maps and
  // module lists, but namespaces and `as *` modules of its own. With `share_forwards` false
  // its forwards go to a list of its own too (a stylesheet that load-css runs).
  Rc<Environment> new_import_environment(bool share_forwards = true);

  Scopes& scopes() { return scopes_; }
  const Scopes& scopes() const { return scopes_; }
  bool at_global_scope() const { return scopes_.depth() == 1; }

  // The variable's value (a copy of the handle). "Undefined variable." at `name_span`.
  Result<SassValue> get_var(const VarNamespace& ns, Identifier name, SourceSpan name_span) {
    if (!ns) {
      if (const SassValue* value = scopes_.find_var(name)) return *value;
    }
    return get_var_outside_scopes(ns, name, name_span);
  }
  Result<bool> var_exists(const VarNamespace& ns, Identifier name) const;
  // Assigns by the placement rules: a local assignment goes to the innermost scope holding
  // the name (a global one only with `global_assignment`), else to a new local; a global one
  // (`is_global`, or at the top level) to the global scope.
  // A variable of a module in view (through the namespace, or found by a global assignment)
  // is assigned there; `name_span` locates the module's refusal.
  Status insert_var(const VarNamespace& ns, Identifier name, SassValue&& value, bool is_global,
                    bool global_assignment, SourceSpan name_span = SourceSpan());
  // The value that a global assignment of `name` without a namespace replaces in a module in
  // view (insert_var's last step: no global of the name exists, and a module in view defines
  // it); else none. A `!default` asks it too, so that it never overwrites what it finds there.
  std::optional<SassValue> module_var_for_global_assignment(Identifier name) const;
  // The value of the variable, moved out and replaced by null, when `get_var` reads it from the
  // slot that `insert_var` with the same placement would assign; else none (the variable is
  // then read as usual). The caller assigns the slot again before anything else runs.
  std::optional<SassValue> take_var_to_replace(Identifier name, bool is_global, bool global_assignment);

  // The function's handle where its scope holds it, null when no scope has it; only an unbound
  // namespace is an error. Valid until that scope changes: a caller that runs code copies it.
  Result<const Rc<const SassFunction>*> find_fn(Identifier name, const VarNamespace& ns) const {
    return ns ? find_module_fn(name, *ns) : find_unqualified_fn(name);
  }
  // The same as a copy; absent when no scope has the function.
  Result<std::optional<Rc<const SassFunction>>> get_fn(Identifier name, const VarNamespace& ns) const {
    const Rc<const SassFunction>* fn = TOVIN_TRY(find_fn(name, ns));
    if (!fn) return std::optional<Rc<const SassFunction>>();
    return std::optional<Rc<const SassFunction>>(*fn);
  }
  // "Undefined mixin." at `name_span` when no scope has it.
  Result<Rc<const MixinCallable>> get_mixin(const VarNamespace& ns, Identifier name, SourceSpan name_span) const;
  void insert_fn(Identifier name, Rc<const SassFunction> fn) { scopes_.insert_fn(name, std::move(fn)); }
  void insert_mixin(Identifier name, Rc<const MixinCallable> mixin) { scopes_.insert_mixin(name, std::move(mixin)); }

  // Empties every scope map of this compilation that is still alive, so that closures stored
  // in scopes, which hold those scopes in turn, are freed. Run once, when the compilation ends.
  void break_cycles() { registry_->release_all(); }
  const Rc<ScopeMapRegistry>& registry() const { return registry_; }

  // The content block passed to the mixin that is running here, if any; closures copy it.
  Rc<const ContentClosure> content;

  // --- Modules in view --------------------------------------------------------------------
  // The module bound to the namespace; the unbound-namespace error otherwise.
  Result<Rc<Module>> module_for(const Located<Identifier>& ns) const;
  const Rc<ModuleTable>& modules() const { return modules_; }
  std::vector<Rc<Module>>& global_modules() { return global_modules_; }
  const std::vector<Rc<Module>>& global_modules() const { return global_modules_; }
  const Rc<ModuleList>& forwarded_modules() const { return forwarded_modules_; }
  const Rc<ModuleList>& imported_modules() const { return imported_modules_; }
  // Null until an import below the top level makes it.
  Rc<NestedModuleLists>& nested_forwarded_modules() { return nested_forwarded_modules_; }

 private:
  Environment(Rc<ScopeMapRegistry> registry, Scopes scopes)
      : registry_(std::move(registry)), scopes_(std::move(scopes)) {}

  // find_fn through the namespace, and without one: apart, so that the namespaced lookup, the
  // common one, stays short.
  Result<const Rc<const SassFunction>*> find_module_fn(Identifier name, const Located<Identifier>& ns) const;
  Result<const Rc<const SassFunction>*> find_unqualified_fn(Identifier name) const;

  // get_var through the namespace, or from the modules in view when no scope has the name.
  Result<SassValue> get_var_outside_scopes(const VarNamespace& ns, Identifier name, SourceSpan name_span);

  // The module in view that has the member, searched in lookup order: the nested forwarded
  // lists (last first), the imported modules (first first), then the `as *` modules (the
  // last one that has it).
  template <class Has>
  Rc<Module> module_with(Has&& has) const;
  // The module bound to the namespace, or null; for a lookup that holds it no longer than it
  // runs, without a handle copied.
  const Module* module_named(Identifier ns) const;

  Rc<ScopeMapRegistry> registry_;
  Scopes scopes_;
  Rc<ModuleTable> modules_;
  std::vector<Rc<Module>> global_modules_;
  Rc<ModuleList> forwarded_modules_;
  Rc<ModuleList> imported_modules_;
  Rc<NestedModuleLists> nested_forwarded_modules_;
  // Where module_named last found each namespace in the table, by the name's key; a position
  // is only a guess, checked against the entry there, so that tables swapped or grown since
  // cost a search and no error.
  static constexpr size_t kRememberedNamespaces = 8;
  mutable std::array<uint32_t, kRememberedNamespaces> namespace_positions_{};
  // Environments of ended calls of this closure; more than a few only recursion would use.
  std::vector<Rc<Environment>> spare_calls_;
  static constexpr size_t kSpareCalls = 4;
};

using EnvironmentPtr = Rc<Environment>;

// "There is no module with the namespace "<ns>"." at the namespace's span.
ErrorPtr unbound_namespace_error(const Located<Identifier>& ns);

}  // namespace tovin
