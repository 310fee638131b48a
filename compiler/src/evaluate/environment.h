#pragma once
#include <optional>

#include "ast/located.h"
#include "error/result.h"
#include "evaluate/content_closure.h"
#include "evaluate/forward.h"
#include "evaluate/scopes.h"
#include "interner/interner.h"
#include "source/source_span.h"
#include "utils/rc.h"
#include "value/sass_value.h"

namespace tovin {

// An optional namespace with the span it was written at, as in `ns.$x`.
using VarNamespace = std::optional<Located<Identifier>>;

// Everything running code reaches by name: variables, functions and mixins in nested scopes.
// Held through Rc: the visitor's current environment, and each closure's own (made by
// `new_closure`), share the scope maps that existed when the closure was taken.
//
// Modules come with the module system; until then no namespace is bound, so a namespaced
// name fails with the unbound-namespace error.
class Environment final : public RcObject {
 public:
  // One empty global scope, its maps filed in `registry`. The environments of one compilation
  // (the main one, and later each module's) share one registry, so that one call breaks
  // every cycle; without one, a registry of its own is made.
  static Rc<Environment> make(Rc<ScopeMapRegistry> registry = nullptr);

  // The environment a function, mixin or content block closes over.
  Rc<Environment> new_closure();

  Scopes& scopes() { return scopes_; }
  const Scopes& scopes() const { return scopes_; }
  bool at_global_scope() const { return scopes_.depth() == 1; }

  // The variable's value (a copy of the handle). "Undefined variable." at `name_span`.
  Result<SassValue> get_var(const VarNamespace& ns, Identifier name, SourceSpan name_span);
  Result<bool> var_exists(const VarNamespace& ns, Identifier name) const;
  // Assigns by the placement rules: a local assignment goes to the innermost scope holding
  // the name (a global one only with `global_assignment`), else to a new local; a global one
  // (`is_global`, or at the top level) to the global scope.
  Status insert_var(const VarNamespace& ns, Identifier name, SassValue value, bool is_global,
                    bool global_assignment);

  // Absent when no scope has the function; only an unbound namespace is an error.
  Result<std::optional<Rc<const SassFunction>>> get_fn(Identifier name, const VarNamespace& ns) const;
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

 private:
  Environment(Rc<ScopeMapRegistry> registry, Scopes scopes)
      : registry_(std::move(registry)), scopes_(std::move(scopes)) {}

  Rc<ScopeMapRegistry> registry_;
  Scopes scopes_;
};

using EnvironmentPtr = Rc<Environment>;

// "There is no module with the namespace "<ns>"." at the namespace's span.
ErrorPtr unbound_namespace_error(const Located<Identifier>& ns);

}  // namespace tovin
