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

// The lexical scopes of one environment: a stack of scopes, each with its variable, function
// and mixin maps, index 0 the global scope. A scope's maps are made when something is first
// put in them, so entering and leaving the scope of a rule that declares nothing allocates
// nothing once the stack has grown. The variable map of a scope that is left while nothing
// else holds it is emptied and kept for the next scope, so that a loop body or a call that
// declares locals does not allocate one map per run.
class Scopes {
 public:
  explicit Scopes(Rc<ScopeMapRegistry> registry);

  // Number of scopes; 1 when only the global scope exists.
  size_t depth() const { return frames_.size(); }

  // A new stack over the same maps, so that the copy sees later changes to the scopes that exist
  // now while scopes pushed later on either side stay apart. Makes every map that is still
  // missing first, in these stacks too, so that both sides share it. The copy remembers no
  // variable.
  Scopes share_snapshot();
  // Makes `snapshot`, a stack of the same depth that `share_snapshot` once gave, what it
  // would give now, keeping the room it has.
  void refresh_snapshot(Scopes& snapshot);

  void enter_new_scope();
  // Leaves the innermost scope (never the global one) and forgets `last_variable`.
  void exit_scope();

  // The variable in the innermost scope holding it, remembered for the next lookup of the name.
  const SassValue* find_var(Identifier name);
  // The same, to assign in place, with the index of the scope that holds it.
  SassValue* find_var_slot(Identifier name, size_t& index);
  // The variable in the innermost scope holding it, with that scope's index; the remembered
  // scope is not consulted.
  SassValue* innermost_var_slot(Identifier name, size_t& index);
  // The global variable, to assign in place; null when the global scope has none.
  SassValue* global_var_slot(Identifier name) { return frames_.front().variables->find_mutable(name); }
  bool var_exists(Identifier name) const;
  // Index of the innermost scope holding the variable.
  std::optional<size_t> var_scope_index(Identifier name) const;
  bool global_has_var(Identifier name) const;

  // Into the innermost scope, remembering it for the name.
  void insert_var_at(Identifier name, SassValue&& value);
  // Into the scope at `index`, forgetting `last_variable` when it names a farther scope.
  void insert_var_in(size_t index, Identifier name, SassValue&& value);

  // The scope index remembered for the name, checked: the scope still holds it.
  std::optional<size_t> remembered_index(Identifier name) const;
  void remember(Identifier name, size_t index) { last_variable_ = LastVariable{name, index}; }

  const Rc<const SassFunction>* find_fn(Identifier name) const;
  const Rc<const MixinCallable>* find_mixin(Identifier name) const;
  // Into the innermost scope, replacing a callable of that name there.
  void insert_fn(Identifier name, Rc<const SassFunction> fn);
  void insert_mixin(Identifier name, Rc<const MixinCallable> mixin);

  // The variables of the scope at `index` (0 the global one); null while it never held one.
  const Rc<VariableScope>& variable_scope(size_t index) const { return frames_[index].variables; }
  // Take names out of the innermost scope (an @import's forwarded members hide them);
  // removing a variable forgets `last_variable`.
  void remove_innermost_var(Identifier name);
  void remove_innermost_fn(Identifier name);
  void remove_innermost_mixin(Identifier name);

  // The global maps, which a module exposes as its members.
  const Rc<VariableScope>& global_variables() const { return frames_.front().variables; }
  const Rc<FunctionScope>& global_functions() const { return frames_.front().functions; }
  const Rc<MixinScope>& global_mixins() const { return frames_.front().mixins; }

 private:
  // A stack without even the global scope, for a snapshot to fill.
  struct Unfilled {};
  Scopes(Rc<ScopeMapRegistry> registry, Unfilled) : registry_(std::move(registry)) {}

  struct Frame {
    Rc<VariableScope> variables;
    Rc<FunctionScope> functions;
    Rc<MixinScope> mixins;
  };
  struct LastVariable {
    Identifier name;
    size_t index;
  };

  template <class Map>
  Map& materialize(Rc<Map>& slot);
  // A kept variable map when there is one.
  VariableScope& materialize(Rc<VariableScope>& slot);

  // Kept variable maps are few: scopes nest only so deep in the usual loop or call.
  static constexpr size_t kSpareVariableMaps = 4;

  std::vector<Frame> frames_;
  std::optional<LastVariable> last_variable_;
  Rc<ScopeMapRegistry> registry_;
  // Empty variable maps of scopes left, filed in the registry, for the next scopes to take.
  std::vector<Rc<VariableScope>> spare_variables_;
};

}  // namespace tovin
