#pragma once
// Module: what @use, @forward and @import make visible.
#include <optional>
#include <string_view>

#include "ast/forward.h"
#include "value/callable.h"
#include "error/result.h"
#include "evaluate/forward.h"
#include "evaluate/mixin_callable.h"
#include "interner/interner.h"
#include "evaluate/module/module_scope.h"
#include "source/source_span.h"
#include "utils/rc.h"

namespace tovin {

class NameSet;

// What @use, @forward and @import make visible: members reached through the views of its
// scope. Shared: the module cache, the namespace tables and the module lists of every
// environment hold the same record, so an assignment to a module variable is seen by all.
class Module final : public RcObject {
 public:
  enum class Kind : uint8_t {
    Builtin,      // a sass: module, built fresh for every load
    Forwarded,    // another module seen through a @forward's prefix and show/hide lists
    Shadowed,     // another module with the names an @import hid taken out
    Environment,  // an executed stylesheet
  };

  ~Module() override;

  // An empty built-in module.
  static Rc<Module> new_builtin();
  // `inner` under the scope `scope` (views over inner's own scope).
  static Rc<Module> new_forwarded(Rc<Module> inner, ModuleScope scope);
  // An executed stylesheet: the views of its members, which hold what they show.
  static Rc<Module> new_environment(ModuleScope scope);

  Kind kind() const { return kind_; }
  const ModuleScope& scope() const { return scope_; }

  std::optional<SassValue> get_var(Identifier name) const { return scope_.variables->get(name); }
  std::optional<Rc<const SassFunction>> get_fn(Identifier name) const { return scope_.functions->get(name); }
  // The function as the module holds it, good until its table changes; null when absent.
  const Rc<const SassFunction>* find_fn(Identifier name) const { return scope_.functions->find(name); }
  std::optional<Rc<const MixinCallable>> get_mixin(Identifier name) const { return scope_.mixins->get(name); }
  bool var_exists(Identifier name) const { return scope_.variables->contains_key(name); }

  // `module.$name: value`. "Cannot modify built-in variable." for a sass: module, "Undefined
  // variable." when the module has no such variable (nothing is stored then); at `name_span`.
  Status set_var(Identifier name, SourceSpan name_span, SassValue value);

  // For the builders of built-in modules.
  void insert_builtin_var(std::string_view name, SassValue value);
  void insert_builtin_fn(std::string_view name, BuiltinFn fn, bool updates_first_argument = false);
  void insert_builtin_mixin(std::string_view name, BuiltinMixinFn fn);

  // This module without the members named in the sets (an absent set hides nothing), or null
  // when it has none of them.
  static Rc<Module> shadow_members(const Rc<Module>& module, const NameSet* variables, const NameSet* functions,
                                   const NameSet* mixins);

 private:
  Module(Kind kind, ModuleScope scope);

  Kind kind_;
  ModuleScope scope_;
  // The module this one presents (Forwarded, Shadowed); kept alive here.
  Rc<Module> inner_;
};

using ModulePtr = Rc<Module>;

}  // namespace tovin
