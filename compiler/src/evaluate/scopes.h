#pragma once
// Scopes: the stacks of variable, function and mixin scopes of one environment.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "evaluate/forward.h"
#include "evaluate/scope_map.h"
#include "interner/interner.h"
#include "utils/rc.h"
#include "value/sass_value.h"

namespace tovin {

struct SassFunction;

using VariableScope = ScopeMap<SassValue>;
using FunctionScope = ScopeMap<Rc<const SassFunction>>;
using MixinScope = ScopeMap<Rc<const MixinCallable>>;

// The lexical scopes of one environment: three stacks (variables, functions, mixins) of the
// same height, index 0 the global scope. A scope's maps are made when something is first put
// in them, so entering and leaving the scope of a rule that declares nothing allocates nothing
// once the stacks have grown.
class Scopes {
 public:
  explicit Scopes(Rc<ScopeMapRegistry> registry);

  // Number of scopes; 1 when only the global scope exists.
  size_t depth() const { return variables_.size(); }

  // New stacks over the same maps, so that the copy sees later changes to the scopes that exist
  // now while scopes pushed later on either side stay apart. Makes every map that is still
  // missing first, in these stacks too, so that both sides share it.
  Scopes share_snapshot();

  void enter_new_scope();
  // Leaves the innermost scope (never the global one) and forgets `last_variable`.
  void exit_scope();

  // The variable in the innermost scope holding it, remembered for the next lookup of the name.
  const SassValue* find_var(Identifier name);
  bool var_exists(Identifier name) const;
  // Index of the innermost scope holding the variable.
  std::optional<size_t> var_scope_index(Identifier name) const;
  bool global_has_var(Identifier name) const;

  // Into the innermost scope, remembering it for the name.
  std::optional<SassValue> insert_var_at(Identifier name, SassValue value);
  // Into the scope at `index`, leaving `last_variable` alone.
  std::optional<SassValue> insert_var_in(size_t index, Identifier name, SassValue value);

  // The scope index remembered for the name, checked: the scope still holds it.
  std::optional<size_t> remembered_index(Identifier name) const;
  void remember(Identifier name, size_t index) { last_variable_ = LastVariable{name, index}; }

  const Rc<const SassFunction>* find_fn(Identifier name) const;
  const Rc<const MixinCallable>* find_mixin(Identifier name) const;
  // Into the innermost scope, replacing a callable of that name there.
  void insert_fn(Identifier name, Rc<const SassFunction> fn);
  void insert_mixin(Identifier name, Rc<const MixinCallable> mixin);

  // The variable scopes from the global one to the innermost; a scope that never held a
  // variable may be null.
  const std::vector<Rc<VariableScope>>& variable_scopes() const { return variables_; }
  // Take names out of the innermost scope (an @import's forwarded members hide them);
  // removing a variable forgets `last_variable`.
  void remove_innermost_var(Identifier name);
  void remove_innermost_fn(Identifier name);
  void remove_innermost_mixin(Identifier name);

  // The global maps, which a module exposes as its members.
  const Rc<VariableScope>& global_variables() const { return variables_.front(); }
  const Rc<FunctionScope>& global_functions() const { return functions_.front(); }
  const Rc<MixinScope>& global_mixins() const { return mixins_.front(); }

 private:
  // Stacks without even the global scope, for a snapshot to fill.
  struct Unfilled {};
  Scopes(Rc<ScopeMapRegistry> registry, Unfilled) : registry_(std::move(registry)) {}

  struct LastVariable {
    Identifier name;
    size_t index;
  };

  template <class Map>
  Map& materialize(Rc<Map>& slot);

  std::vector<Rc<VariableScope>> variables_;
  std::vector<Rc<FunctionScope>> functions_;
  std::vector<Rc<MixinScope>> mixins_;
  std::optional<LastVariable> last_variable_;
  Rc<ScopeMapRegistry> registry_;
};

}  // namespace tovin
