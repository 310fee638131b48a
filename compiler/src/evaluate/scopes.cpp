#include "evaluate/scopes.h"

#include <utility>

#include "value/function.h"

namespace tovin {

Scopes::Scopes(Rc<ScopeMapRegistry> registry)
    : registry_(std::move(registry)), shared_names_seen_(registry_->shared_names()) {
  // The global maps always exist: modules hand them out as their member tables.
  Frame& global = frames_.emplace_back();
  materialize(global.variables);
  materialize(global.functions);
  materialize(global.mixins);
}

template <class Map>
Map& Scopes::materialize(Rc<Map>& slot) {
  if (!slot) {
    slot = Rc<Map>::make();
    registry_->add(*slot);
  }
  return *slot;
}

VariableScope& Scopes::materialize(Rc<VariableScope>& slot) {
  if (!slot) {
    if (spare_variables_.empty() || !shortcuts_on()) {
      slot = Rc<VariableScope>::make();
      registry_->add(*slot);
    } else {
      slot = std::move(spare_variables_.back());
      spare_variables_.pop_back();
    }
  }
  return *slot;
}

Scopes Scopes::share_snapshot() {
  for (Frame& frame : frames_) {
    materialize(frame.variables);
    materialize(frame.functions);
    materialize(frame.mixins);
  }
  // A snapshot is usually a callable's closure, which enters a scope of its own next: room
  // for it now saves growing the stack then.
  Scopes copy(registry_, Unfilled{});
  copy.frames_.reserve(frames_.size() + 1);
  copy.frames_.assign(frames_.begin(), frames_.end());
  // Nothing remembered: the copy searches afresh.
  return copy;
}

void Scopes::refresh_snapshot(Scopes& snapshot) {
  // Maps still missing here stay missing there: the snapshot is a call's, which runs while
  // this stack waits, and a call writes new names only to its own scope and the global one, so
  // nothing would put them in. The next refresh hands over the maps made by then.
  bool same_variables = true;
  for (size_t i = 0; i < frames_.size(); ++i) {
    const Frame& frame = frames_[i];
    Frame& copy = snapshot.frames_[i];
    if (copy.variables != frame.variables) {
      copy.variables = frame.variables;
      same_variables = false;
    }
    if (copy.functions != frame.functions) copy.functions = frame.functions;
    if (copy.mixins != frame.mixins) copy.mixins = frame.mixins;
  }
  // Over the same maps what the snapshot remembers still holds: names added to them since came
  // through another stack and were counted.
  if (!same_variables) snapshot.forget_all_vars();
}

void Scopes::enter_new_scope() { frames_.emplace_back(); }

void Scopes::exit_scope() {
  if (frames_.size() > 1) {
    Rc<VariableScope> variables = std::move(frames_.back().variables);
    frames_.pop_back();
    // A map that a closure took along stays with it.
    if (shortcuts_on() && variables.unique() && spare_variables_.size() < kSpareVariableMaps) {
      variables->clear();
      spare_variables_.push_back(std::move(variables));
    }
  }
  // What was remembered in the scope left no longer passes its check: the index is past the
  // stack, or a scope made there later holds only names this stack put in (and remembered).
}

void Scopes::forget_all_vars() {
  remembered_.fill(RememberedVar{});
  shared_names_seen_ = registry_->shared_names();
}

SassValue* Scopes::search_var(Identifier name, size_t& index) {
  for (size_t i = frames_.size(); i-- > 0;) {
    VariableScope* scope = frames_[i].variables.get();
    if (!scope) continue;
    const uint32_t at = scope->find_position(name);
    if (at == VariableScope::npos) continue;
    remember_var(name, i, at);
    index = i;
    return &scope->value_at(at);
  }
  return nullptr;
}

std::optional<size_t> Scopes::var_scope_index(Identifier name) const {
  for (size_t i = frames_.size(); i-- > 0;) {
    if (frames_[i].variables && frames_[i].variables->contains(name)) return i;
  }
  return std::nullopt;
}

bool Scopes::var_exists(Identifier name) const { return var_scope_index(name).has_value(); }

bool Scopes::global_has_var(Identifier name) const { return frames_.front().variables->contains(name); }

void Scopes::insert_var_in(size_t index, Identifier name, SassValue&& value) {
  Rc<VariableScope>& slot = frames_[index].variables;
  VariableScope& variables = slot ? *slot : materialize(slot);
  if (variables.set(name, std::move(value)) && index > 0 && !slot.unique()) registry_->note_shared_name();
  // A remembered place farther out is hidden now. Any other one stands: one nearer still
  // shadows this variable, and one in this scope's map is checked on use. The next read finds
  // the new variable by a search and remembers it.
  RememberedVar& place = remembered_[name.key() & (kRememberedVars - 1)];
  if (place.name == name && place.index < index) place = RememberedVar{};
}

const Rc<const SassFunction>* Scopes::find_fn(Identifier name) const {
  for (size_t i = frames_.size(); i-- > 0;) {
    const Rc<FunctionScope>& scope = frames_[i].functions;
    if (!scope) continue;
    if (const auto* fn = scope->find(name)) return fn;
  }
  return nullptr;
}

const Rc<const MixinCallable>* Scopes::find_mixin(Identifier name) const {
  for (size_t i = frames_.size(); i-- > 0;) {
    const Rc<MixinScope>& scope = frames_[i].mixins;
    if (!scope) continue;
    if (const auto* mixin = scope->find(name)) return mixin;
  }
  return nullptr;
}

void Scopes::insert_fn(Identifier name, Rc<const SassFunction> fn) {
  materialize(frames_.back().functions).insert(name, std::move(fn));
}

void Scopes::insert_mixin(Identifier name, Rc<const MixinCallable> mixin) {
  materialize(frames_.back().mixins).insert(name, std::move(mixin));
}

void Scopes::remove_innermost_var(Identifier name) {
  // Remembered places in this map that the removal moves fail their check from now on.
  if (frames_.back().variables) frames_.back().variables->erase(name);
}

void Scopes::remove_innermost_fn(Identifier name) {
  if (frames_.back().functions) frames_.back().functions->erase(name);
}

void Scopes::remove_innermost_mixin(Identifier name) {
  if (frames_.back().mixins) frames_.back().mixins->erase(name);
}

}  // namespace tovin
