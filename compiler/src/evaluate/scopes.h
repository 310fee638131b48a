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
#include "utils/small_block_pool.h"
#include "value/sass_value.h"

namespace tovin {

struct SassFunction;

using VariableScope = ScopeMap<SassValue>;
using FunctionScope = ScopeMap<Rc<const SassFunction>>;
using MixinScope = ScopeMap<Rc<const MixinCallable>>;

// One scope of a chain: its variable, function and mixin maps, each made when something is
// first put in it, and a link to the scope around it (none for the global scope, index 0).
// Stacks of scopes share the frames they have in common (see Scopes).
struct ScopeFrame final : PooledRcObject {
  ScopeFrame(Rc<ScopeFrame> outer, uint32_t index) : index(index), outer(std::move(outer)) {}

  // First, so that it takes the padding after the reference count.
  uint32_t index;
  Rc<ScopeFrame> outer;
  Rc<VariableScope> variables;
  Rc<FunctionScope> functions;
  Rc<MixinScope> mixins;
  // The nearest scope outside this one with a map of a kind, as the registry counted the maps
  // of that kind made in enclosing scopes: `seen` is that count plus one (0: never looked for).
  struct OuterWithMap {
    mutable const ScopeFrame* frame = nullptr;
    mutable uint64_t seen = 0;
  };
  OuterWithMap outer_with_variables;
  OuterWithMap outer_with_callables;
};

// The lexical scopes of one environment: a stack of scopes, index 0 the global scope, held as a
// chain of frames from the innermost out. A snapshot (a closure's stack) shares the chain it was
// taken from, so that it costs the same at any depth and sees later changes to those scopes;
// scopes entered later on either side are frames of their own. A scope's maps are made when
// something is first put in it, so entering and leaving the scope of a rule that declares
// nothing allocates one frame. A variable is found in the innermost scope that holds it, by
// search_var, which looks outwards through the scopes.
//
// Three shortcuts, each applied only while shortcuts_on(); compared with the general path by
// compiler/tests/evaluate/evaluator_shortcuts_test.cpp and compiler/tests/differential/:
// - Remembered places, beside search_var: where a name was found last (its scope and its
//   position there) is kept in a small table, so that reading it again costs a check and no
//   search. A place is checked as it is used: the scope still exists and holds the name at that
//   position; failing that, or with the switch off, the name is searched for. A place stays the
//   innermost one for its name until a new variable of that name comes nearer: this stack
//   records such variables as it makes them, and one made through another stack that shares
//   the scope (a closure, an import's environment) is counted by the registry, which empties
//   every table. The table is kept up to date whatever the switch, and read only while it is on.
// - Kept frames and variable maps, beside making a new frame and map for each scope: the frame
//   and the variable map of a scope that is left while nothing else holds them are emptied and
//   kept for the next scope, so that a loop body or a call that declares locals allocates
//   neither per run. With the switch off every scope gets a new frame and map, and those of a
//   scope left are freed.
// - Remembered outer scopes, beside search_var, remembered_var, find_fn and find_mixin looking
//   into every scope out to the one they want: each scope remembers the nearest outer scope
//   with a variable map, and the nearest with a function or mixin map (next_variable_frame,
//   next_callable_frame), so that a lookup from deep inside nested content blocks passes the
//   scopes between in one step. A remembered scope holds while the registry counts no new map
//   of its kind in a scope that others may lie within (a map made in a scope that nothing
//   encloses, such as a call's own, hides nothing remembered; a map is never dropped from a
//   live scope); after one, or with the switch off, the lookup steps out scope by scope.
class Scopes {
 public:
  explicit Scopes(Rc<ScopeMapRegistry> registry);

  // Number of scopes; 1 when only the global scope exists.
  size_t depth() const { return size_t{innermost_->index} + 1; }

  // A new stack over the same scopes, so that the copy sees later changes to the scopes that
  // exist now while scopes pushed later on either side stay apart. The copy remembers no
  // variable.
  Scopes share_snapshot() const;
  // Makes `snapshot`, a stack of the same depth that `share_snapshot` once gave, a stack over
  // the scopes this one has now; a call runs in it while this stack waits.
  void refresh_snapshot(Scopes& snapshot) const;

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
  SassValue* global_var_slot(Identifier name) { return global_->variables->find_mutable(name); }
  bool var_exists(Identifier name) const;
  // Index of the innermost scope holding the variable.
  std::optional<size_t> var_scope_index(Identifier name) const;
  bool global_has_var(Identifier name) const;

  // Into the innermost scope.
  void insert_var_at(Identifier name, SassValue&& value) { insert_var_into(*innermost_, name, std::move(value)); }
  // Into the scope at `index`.
  void insert_var_in(size_t index, Identifier name, SassValue&& value);

  const Rc<const SassFunction>* find_fn(Identifier name) const;
  const Rc<const MixinCallable>* find_mixin(Identifier name) const;
  // Into the innermost scope, replacing a callable of that name there.
  void insert_fn(Identifier name, Rc<const SassFunction> fn);
  void insert_mixin(Identifier name, Rc<const MixinCallable> mixin);

  // The variable maps of the scopes that have one, the global one first.
  std::vector<const VariableScope*> variable_scopes_outermost_first() const;
  // Take names out of the innermost scope (an @import's forwarded members hide them).
  void remove_innermost_var(Identifier name);
  void remove_innermost_fn(Identifier name);
  void remove_innermost_mixin(Identifier name);

  // The global maps, which a module exposes as its members.
  const Rc<VariableScope>& global_variables() const { return global_->variables; }
  const Rc<FunctionScope>& global_functions() const { return global_->functions; }
  const Rc<MixinScope>& global_mixins() const { return global_->mixins; }

 private:
  // A stack of the scopes of `innermost`, whose chain ends at `global`, for a snapshot.
  Scopes(Rc<ScopeMapRegistry> registry, Rc<ScopeFrame> innermost, ScopeFrame* global);

  // Where a variable was found: its scope and its position in that scope's map.
  struct RememberedVar {
    Identifier name;
    uint32_t index = 0;
    uint32_t position = 0;
  };
  // A power of two; names index it by their key, which the interner gives out in sequence,
  // so that the names a stylesheet declares together take different rows.
  static constexpr size_t kRememberedVars = 32;

  // insert_var_in() into `frame`, one of this stack's.
  void insert_var_into(ScopeFrame& frame, Identifier name, SassValue&& value);

  // The scope at `index`, by a walk out from the innermost one (the global one directly).
  ScopeFrame& frame_at(size_t index) const {
    if (index == 0) return *global_;
    ScopeFrame* frame = innermost_.get();
    while (frame->index != index) frame = frame->outer.get();
    return *frame;
  }

  // The next scope out from `frame` that may hold a variable, or a function or a mixin; null
  // past the global one.
  const ScopeFrame* next_variable_frame(const ScopeFrame& frame) const;
  const ScopeFrame* next_callable_frame(const ScopeFrame& frame) const;
  // A function or mixin map is made in `frame`, one of this stack's.
  void note_callable_map(const ScopeFrame& frame);

  // The remembered place of the name when it still holds it.
  SassValue* remembered_var(Identifier name, size_t& index) {
    if (registry_->shared_names() != shared_names_seen_) forget_all_vars();
    const RememberedVar& place = remembered_[name.key() & (kRememberedVars - 1)];
    if (place.name != name || place.index >= depth()) return nullptr;
    const ScopeFrame* frame = global_;
    if (place.index != 0) {
      // Out through the scopes with variables: one without holds no place.
      frame = innermost_.get();
      while (frame->index > place.index) frame = next_variable_frame(*frame);
      if (frame->index != place.index) return nullptr;
    }
    VariableScope* scope = frame->variables.get();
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

  // Never null; the chain ends at the global scope.
  Rc<ScopeFrame> innermost_;
  // The last frame of the chain, which the chain keeps alive.
  ScopeFrame* global_ = nullptr;
  Rc<ScopeMapRegistry> registry_;
  std::array<RememberedVar, kRememberedVars> remembered_{};
  // The registry's count of shared new names when the table was last emptied.
  uint64_t shared_names_seen_ = 0;
  // Empty variable maps of scopes left, filed in the registry, for the next scopes to take.
  std::vector<Rc<VariableScope>> spare_variables_;
  // The frame of a scope left, empty and unlinked, for the next scope to take.
  Rc<ScopeFrame> spare_frame_;
};

}  // namespace tovin
