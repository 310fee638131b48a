#pragma once
// Scopes: the stacks of variable, function and mixin scopes of one environment.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "evaluate/forward.h"
#include "evaluate/scope_map.h"
#include "interner/interner.h"
#include "utils/rc.h"
#include "utils/shortcuts.h"
#include "value/sass_value.h"

namespace tovin {

struct SassFunction;

using VariableScope = ScopeMap<SassValue>;
using FunctionScope = ScopeMap<Rc<const SassFunction>>;
using MixinScope = ScopeMap<Rc<const MixinCallable>>;

// The lexical scopes of one environment: a stack of scopes, each with its variable, function
// and mixin maps, index 0 the global scope. A scope's maps are made when something is first
// put in them, so entering and leaving the scope of a rule that declares nothing allocates
// nothing once the stack has grown. A variable is found in the innermost scope that holds it,
// by search_var, which looks outwards through the scopes.
//
// Two shortcuts, each applied only while shortcuts_on(); compared with the general path by
// compiler/tests/evaluate/evaluator_shortcuts_test.cpp and compiler/tests/differential/:
// - Remembered places, beside search_var: where a name was found last (its scope and its
//   position there) is kept in a small table, so that reading it again costs a check and no
//   search. A place is checked as it is used: the scope still exists and holds the name at that
//   position; failing that, or with the switch off, the name is searched for. A place stays the
//   innermost one for its name until a new variable of that name comes nearer: this stack
//   records such variables as it makes them, and one made through another stack that shares
//   the map (a closure, an import's environment) is counted by the registry, which empties every
//   table. The table is kept up to date whatever the switch, and read only while it is on.
// - Kept variable maps, beside making a new map for each scope: the variable map of a scope
//   that is left while nothing else holds it is emptied and kept for the next scope, so that a
//   loop body or a call that declares locals does not allocate one map per run. With the switch
//   off every scope gets a new map and a map left is freed.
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
  // Makes `snapshot`, a stack of the same depth that `share_snapshot` once gave, a stack over
  // the maps this one has now, keeping the room it has; a call runs in it while this stack
  // waits. Maps still missing are not made for it.
  void refresh_snapshot(Scopes& snapshot);

  void enter_new_scope();
  // Leaves the innermost scope (never the global one).
  void exit_scope();

  // The variable in the innermost scope holding it.
  const SassValue* find_var(Identifier name) {
    size_t index;
    return find_var_slot(name, index);
  }
  // The same, to assign in place, with the index of the scope that holds it.
  SassValue* find_var_slot(Identifier name, size_t& index) {
    if (shortcuts_on()) {
      if (SassValue* value = remembered_var(name, index)) return value;
    }
    return search_var(name, index);
  }
  // The global variable, to assign in place; null when the global scope has none.
  SassValue* global_var_slot(Identifier name) { return frames_.front().variables->find_mutable(name); }
  bool var_exists(Identifier name) const;
  // Index of the innermost scope holding the variable.
  std::optional<size_t> var_scope_index(Identifier name) const;
  bool global_has_var(Identifier name) const;

  // Into the innermost scope.
  void insert_var_at(Identifier name, SassValue&& value) { insert_var_in(frames_.size() - 1, name, std::move(value)); }
  // Into the scope at `index`.
  void insert_var_in(size_t index, Identifier name, SassValue&& value);

  const Rc<const SassFunction>* find_fn(Identifier name) const;
  const Rc<const MixinCallable>* find_mixin(Identifier name) const;
  // Into the innermost scope, replacing a callable of that name there.
  void insert_fn(Identifier name, Rc<const SassFunction> fn);
  void insert_mixin(Identifier name, Rc<const MixinCallable> mixin);

  // The variables of the scope at `index` (0 the global one); null while it never held one.
  const Rc<VariableScope>& variable_scope(size_t index) const { return frames_[index].variables; }
  // Take names out of the innermost scope (an @import's forwarded members hide them).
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
  Scopes(Rc<ScopeMapRegistry> registry, Unfilled)
      : registry_(std::move(registry)), shared_names_seen_(registry_->shared_names()) {}

  struct Frame {
    Rc<VariableScope> variables;
    Rc<FunctionScope> functions;
    Rc<MixinScope> mixins;
  };
  // Where a variable was found: its scope and its position in that scope's map.
  struct RememberedVar {
    Identifier name;
    uint32_t index = 0;
    uint32_t position = 0;
  };
  // A power of two; names index it by their key, which the interner gives out in sequence,
  // so that the names a stylesheet declares together take different rows.
  static constexpr size_t kRememberedVars = 32;

  // The remembered place of the name when it still holds it.
  SassValue* remembered_var(Identifier name, size_t& index) {
    if (registry_->shared_names() != shared_names_seen_) forget_all_vars();
    const RememberedVar& place = remembered_[name.key() & (kRememberedVars - 1)];
    if (place.name != name || place.index >= frames_.size()) return nullptr;
    VariableScope* scope = frames_[place.index].variables.get();
    if (!scope) return nullptr;
    index = place.index;
    return scope->value_at(place.position, name);
  }
  // The innermost scope's variable, by a search outwards; remembered when found.
  SassValue* search_var(Identifier name, size_t& index);
  void remember_var(Identifier name, size_t index, uint32_t position) {
    remembered_[name.key() & (kRememberedVars - 1)] = RememberedVar{name, static_cast<uint32_t>(index), position};
  }
  void forget_all_vars();

  template <class Map>
  Map& materialize(Rc<Map>& slot);
  // A kept variable map when there is one.
  VariableScope& materialize(Rc<VariableScope>& slot);

  // Kept variable maps are few: scopes nest only so deep in the usual loop or call.
  static constexpr size_t kSpareVariableMaps = 4;

  std::vector<Frame> frames_;
  Rc<ScopeMapRegistry> registry_;
  std::array<RememberedVar, kRememberedVars> remembered_{};
  // The registry's count of shared new names when the table was last emptied.
  uint64_t shared_names_seen_ = 0;
  // Empty variable maps of scopes left, filed in the registry, for the next scopes to take.
  std::vector<Rc<VariableScope>> spare_variables_;
};

}  // namespace tovin
