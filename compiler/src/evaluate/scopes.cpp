#include "evaluate/scopes.h"

#include <utility>

#include "value/function.h"

namespace tovin {

Scopes::Scopes(Rc<ScopeMapRegistry> registry) : registry_(std::move(registry)) {
  // The global maps always exist: modules hand them out as their member tables.
  variables_.emplace_back();
  functions_.emplace_back();
  mixins_.emplace_back();
  materialize(variables_.front());
  materialize(functions_.front());
  materialize(mixins_.front());
}

template <class Map>
Map& Scopes::materialize(Rc<Map>& slot) {
  if (!slot) {
    slot = Rc<Map>::make();
    registry_->add(*slot);
  }
  return *slot;
}

Scopes Scopes::share_snapshot() {
  for (auto& m : variables_) materialize(m);
  for (auto& m : functions_) materialize(m);
  for (auto& m : mixins_) materialize(m);
  // A snapshot is usually a callable's closure, which enters a scope of its own next: room
  // for it now saves growing all three stacks then.
  Scopes copy(registry_, Unfilled{});
  copy.variables_.reserve(variables_.size() + 1);
  copy.functions_.reserve(functions_.size() + 1);
  copy.mixins_.reserve(mixins_.size() + 1);
  copy.variables_.assign(variables_.begin(), variables_.end());
  copy.functions_.assign(functions_.begin(), functions_.end());
  copy.mixins_.assign(mixins_.begin(), mixins_.end());
  copy.last_variable_ = last_variable_;
  return copy;
}

void Scopes::enter_new_scope() {
  variables_.emplace_back();
  functions_.emplace_back();
  mixins_.emplace_back();
}

void Scopes::exit_scope() {
  if (variables_.size() > 1) {
    variables_.pop_back();
    functions_.pop_back();
    mixins_.pop_back();
  }
  last_variable_.reset();
}

std::optional<size_t> Scopes::remembered_index(Identifier name) const {
  if (!last_variable_ || last_variable_->name != name) return std::nullopt;
  const size_t index = last_variable_->index;
  if (index >= variables_.size() || !variables_[index] || !variables_[index]->contains(name)) return std::nullopt;
  return index;
}

const SassValue* Scopes::find_var(Identifier name) {
  // The remembered scope is checked by the lookup itself: one search, not a check and a search.
  if (last_variable_ && last_variable_->name == name) {
    const size_t index = last_variable_->index;
    if (index < variables_.size() && variables_[index]) {
      if (const SassValue* value = variables_[index]->find(name)) return value;
    }
  }
  for (size_t i = variables_.size(); i-- > 0;) {
    if (!variables_[i]) continue;
    if (const SassValue* value = variables_[i]->find(name)) {
      remember(name, i);
      return value;
    }
  }
  return nullptr;
}

std::optional<size_t> Scopes::var_scope_index(Identifier name) const {
  for (size_t i = variables_.size(); i-- > 0;) {
    if (variables_[i] && variables_[i]->contains(name)) return i;
  }
  return std::nullopt;
}

bool Scopes::var_exists(Identifier name) const { return var_scope_index(name).has_value(); }

bool Scopes::global_has_var(Identifier name) const { return variables_.front()->contains(name); }

std::optional<SassValue> Scopes::insert_var_at(Identifier name, SassValue value) {
  const size_t index = variables_.size() - 1;
  remember(name, index);
  return materialize(variables_[index]).insert(name, std::move(value));
}

std::optional<SassValue> Scopes::insert_var_in(size_t index, Identifier name, SassValue value) {
  return materialize(variables_[index]).insert(name, std::move(value));
}

const Rc<const SassFunction>* Scopes::find_fn(Identifier name) const {
  for (size_t i = functions_.size(); i-- > 0;) {
    if (!functions_[i]) continue;
    if (const auto* fn = functions_[i]->find(name)) return fn;
  }
  return nullptr;
}

const Rc<const MixinCallable>* Scopes::find_mixin(Identifier name) const {
  for (size_t i = mixins_.size(); i-- > 0;) {
    if (!mixins_[i]) continue;
    if (const auto* mixin = mixins_[i]->find(name)) return mixin;
  }
  return nullptr;
}

void Scopes::insert_fn(Identifier name, Rc<const SassFunction> fn) {
  materialize(functions_.back()).insert(name, std::move(fn));
}

void Scopes::insert_mixin(Identifier name, Rc<const MixinCallable> mixin) {
  materialize(mixins_.back()).insert(name, std::move(mixin));
}

void Scopes::remove_innermost_var(Identifier name) {
  if (variables_.back()) variables_.back()->erase(name);
  last_variable_.reset();
}

void Scopes::remove_innermost_fn(Identifier name) {
  if (functions_.back()) functions_.back()->erase(name);
}

void Scopes::remove_innermost_mixin(Identifier name) {
  if (mixins_.back()) mixins_.back()->erase(name);
}

}  // namespace tovin
