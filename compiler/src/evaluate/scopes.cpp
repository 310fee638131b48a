#include "evaluate/scopes.h"

#include <utility>

#include "value/function.h"

namespace tovin {

Scopes::Scopes(Rc<ScopeMapRegistry> registry) : registry_(std::move(registry)) {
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
    if (spare_variables_.empty()) {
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
  // No remembered variable: the shared maps may gain a nearer variable of that name after the
  // snapshot is taken (a local declared after a function), which the hint would hide.
  return copy;
}

void Scopes::refresh_snapshot(Scopes& snapshot) {
  for (size_t i = 0; i < frames_.size(); ++i) {
    Frame& frame = frames_[i];
    Frame& copy = snapshot.frames_[i];
    // The usual case: the snapshot was taken of these very maps, all made by then.
    if (copy.variables == frame.variables && copy.functions == frame.functions && copy.mixins == frame.mixins &&
        frame.variables && frame.functions && frame.mixins) {
      continue;
    }
    materialize(frame.variables);
    materialize(frame.functions);
    materialize(frame.mixins);
    if (copy.variables != frame.variables) copy.variables = frame.variables;
    if (copy.functions != frame.functions) copy.functions = frame.functions;
    if (copy.mixins != frame.mixins) copy.mixins = frame.mixins;
  }
  snapshot.last_variable_.reset();
}

void Scopes::enter_new_scope() { frames_.emplace_back(); }

void Scopes::exit_scope() {
  if (frames_.size() > 1) {
    Rc<VariableScope> variables = std::move(frames_.back().variables);
    frames_.pop_back();
    // A map that a closure took along stays with it.
    if (variables.unique() && spare_variables_.size() < kSpareVariableMaps) {
      variables->clear();
      spare_variables_.push_back(std::move(variables));
    }
  }
  last_variable_.reset();
}

std::optional<size_t> Scopes::remembered_index(Identifier name) const {
  if (!last_variable_ || last_variable_->name != name) return std::nullopt;
  const size_t index = last_variable_->index;
  if (index >= frames_.size()) return std::nullopt;
  const Rc<VariableScope>& scope = frames_[index].variables;
  if (!scope || !scope->contains(name)) return std::nullopt;
  return index;
}

const SassValue* Scopes::find_var(Identifier name) {
  // The remembered scope is checked by the lookup itself: one search, not a check and a search.
  if (last_variable_ && last_variable_->name == name) {
    const size_t index = last_variable_->index;
    if (index < frames_.size() && frames_[index].variables) {
      if (const SassValue* value = frames_[index].variables->find(name)) return value;
    }
  }
  for (size_t i = frames_.size(); i-- > 0;) {
    const Rc<VariableScope>& scope = frames_[i].variables;
    if (!scope) continue;
    if (const SassValue* value = scope->find(name)) {
      remember(name, i);
      return value;
    }
  }
  return nullptr;
}

SassValue* Scopes::find_var_slot(Identifier name, size_t& index) {
  // The remembered scope is checked by the lookup itself: one search, not a check and a search.
  if (last_variable_ && last_variable_->name == name) {
    index = last_variable_->index;
    if (index < frames_.size() && frames_[index].variables) {
      if (SassValue* value = frames_[index].variables->find_mutable(name)) return value;
    }
  }
  for (size_t i = frames_.size(); i-- > 0;) {
    const Rc<VariableScope>& scope = frames_[i].variables;
    if (!scope) continue;
    if (SassValue* value = scope->find_mutable(name)) {
      remember(name, i);
      index = i;
      return value;
    }
  }
  return nullptr;
}

SassValue* Scopes::innermost_var_slot(Identifier name, size_t& index) {
  for (size_t i = frames_.size(); i-- > 0;) {
    const Rc<VariableScope>& scope = frames_[i].variables;
    if (!scope) continue;
    if (SassValue* value = scope->find_mutable(name)) {
      index = i;
      return value;
    }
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

void Scopes::insert_var_at(Identifier name, SassValue&& value) {
  const size_t index = frames_.size() - 1;
  remember(name, index);
  materialize(frames_[index].variables).set(name, std::move(value));
}

void Scopes::insert_var_in(size_t index, Identifier name, SassValue&& value) {
  // A variable now nearer than the remembered one takes over its name.
  if (last_variable_ && last_variable_->name == name && last_variable_->index < index) last_variable_.reset();
  materialize(frames_[index].variables).set(name, std::move(value));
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
  if (frames_.back().variables) frames_.back().variables->erase(name);
  last_variable_.reset();
}

void Scopes::remove_innermost_fn(Identifier name) {
  if (frames_.back().functions) frames_.back().functions->erase(name);
}

void Scopes::remove_innermost_mixin(Identifier name) {
  if (frames_.back().mixins) frames_.back().mixins->erase(name);
}

}  // namespace tovin
