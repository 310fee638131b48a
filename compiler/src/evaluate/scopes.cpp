#include "evaluate/scopes.h"

#include <algorithm>
#include <utility>

#include "value/function.h"

namespace tovin {

Scopes::Scopes(Rc<ScopeMapRegistry> registry)
    : innermost_(Rc<ScopeFrame>::make(nullptr, 0)),
      global_(innermost_.get()),
      registry_(std::move(registry)),
      shared_names_seen_(registry_->shared_names()) {
  // The global maps always exist: modules hand them out as their member tables.
  materialize(global_->variables);
  materialize(global_->functions);
  materialize(global_->mixins);
}

Scopes::Scopes(Rc<ScopeMapRegistry> registry, Rc<ScopeFrame> innermost, ScopeFrame* global)
    : innermost_(std::move(innermost)),
      global_(global),
      registry_(std::move(registry)),
      shared_names_seen_(registry_->shared_names()) {}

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

Scopes Scopes::share_snapshot() const {
  // The frames themselves are shared: a map made later in one of them is made for both sides.
  // Nothing remembered: the copy searches afresh.
  return Scopes(registry_, innermost_, global_);
}

void Scopes::refresh_snapshot(Scopes& snapshot) const {
  if (snapshot.innermost_ == innermost_) return;
  snapshot.innermost_ = innermost_;
  snapshot.global_ = global_;
  // Over other scopes what the snapshot remembers no longer holds.
  snapshot.forget_all_vars();
}

void Scopes::enter_new_scope() {
  const uint32_t index = innermost_->index + 1;
  if (!spare_frame_ || !shortcuts_on()) {
    innermost_ = Rc<ScopeFrame>::make(innermost_, index);
    return;
  }
  ScopeFrame& frame = *spare_frame_;
  frame.index = index;
  frame.outer = std::move(innermost_);
  innermost_ = std::move(spare_frame_);
}

void Scopes::exit_scope() {
  if (innermost_->index == 0) return;
  // A scope that a closure took along stays with it, and so do its maps.
  if (!shortcuts_on() || !innermost_.unique()) {
    innermost_ = Rc<ScopeFrame>(innermost_->outer);
    return;
  }
  Rc<ScopeFrame> left = std::move(innermost_);
  innermost_ = std::move(left->outer);
  if (left->variables.unique() && spare_variables_.size() < kSpareVariableMaps) {
    left->variables->clear();
    spare_variables_.push_back(std::move(left->variables));
  }
  if (!spare_frame_ && !left->variables && !left->functions && !left->mixins) {
    left->outer_with_variables = {};
    left->outer_with_callables = {};
    spare_frame_ = std::move(left);
  }
  // What was remembered in the scope left no longer passes its check: the index is past the
  // stack, or a scope made there later holds only names this stack put in (and remembered).
}

void Scopes::forget_all_vars() {
  remembered_.fill(RememberedVar{});
  shared_names_seen_ = registry_->shared_names();
}

SassValue* Scopes::search_var(Identifier name, size_t& index) {
  for (const ScopeFrame* frame = innermost_.get(); frame; frame = next_variable_frame(*frame)) {
    VariableScope* scope = frame->variables.get();
    if (!scope) continue;
    const uint32_t at = scope->find_position(name);
    if (at == VariableScope::npos) continue;
    remember_var(name, frame->index, at);
    index = frame->index;
    return &scope->value_at(at);
  }
  return nullptr;
}

std::optional<size_t> Scopes::var_scope_index(Identifier name) const {
  for (const ScopeFrame* frame = innermost_.get(); frame; frame = frame->outer.get()) {
    if (frame->variables && frame->variables->contains(name)) return frame->index;
  }
  return std::nullopt;
}

std::vector<const VariableScope*> Scopes::variable_scopes_outermost_first() const {
  std::vector<const VariableScope*> scopes;
  for (const ScopeFrame* frame = innermost_.get(); frame; frame = frame->outer.get()) {
    if (frame->variables) scopes.push_back(frame->variables.get());
  }
  std::reverse(scopes.begin(), scopes.end());
  return scopes;
}

bool Scopes::var_exists(Identifier name) const { return var_scope_index(name).has_value(); }

bool Scopes::global_has_var(Identifier name) const { return global_->variables->contains(name); }

void Scopes::insert_var_in(size_t index, Identifier name, SassValue&& value) {
  insert_var_into(frame_at(index), name, std::move(value));
}

void Scopes::insert_var_into(ScopeFrame& frame, Identifier name, SassValue&& value) {
  const size_t index = frame.index;
  // Past the global scope, whether another stack may reach the scope, and scopes inside it
  // remember a step past it: unless it is this stack's innermost and held by nothing else (a
  // new name never goes to a scope between the innermost and the global one).
  const bool enclosing = index > 0 && (&frame != innermost_.get() || frame.ref_count() > 1);
  Rc<VariableScope>& slot = frame.variables;
  if (!slot && enclosing) registry_->note_enclosing_variable_map();
  VariableScope& variables = slot ? *slot : materialize(slot);
  if (variables.set(name, std::move(value)) && index > 0 && (enclosing || !slot.unique())) {
    registry_->note_shared_name();
  }
  // A remembered place farther out is hidden now. Any other one stands: one nearer still
  // shadows this variable, and one in this scope's map is checked on use. The next read finds
  // the new variable by a search and remembers it.
  RememberedVar& place = remembered_[name.key() & (kRememberedVars - 1)];
  if (place.name == name && place.index < index) place = RememberedVar{};
}

namespace {

// The next scope out from `frame` with a map that `has` sees, through what the scopes passed
// remember in `link` while the registry's `count` stands.
template <class Has>
const ScopeFrame* next_frame_with(const ScopeFrame& frame, ScopeFrame::OuterWithMap ScopeFrame::*link,
                                  uint64_t count, Has has) {
  if (!shortcuts_on()) return frame.outer.get();
  const uint64_t seen = count + 1;
  if ((frame.*link).seen == seen) return (frame.*link).frame;
  const ScopeFrame* next = frame.outer.get();
  while (next && !has(*next)) {
    // What a scope passed remembers holds for this one too.
    if ((next->*link).seen == seen) {
      next = (next->*link).frame;
      break;
    }
    next = next->outer.get();
  }
  (frame.*link).frame = next;
  (frame.*link).seen = seen;
  return next;
}

}  // namespace

const ScopeFrame* Scopes::next_variable_frame(const ScopeFrame& frame) const {
  return next_frame_with(frame, &ScopeFrame::outer_with_variables, registry_->enclosing_variable_maps(),
                         [](const ScopeFrame& f) { return f.variables != nullptr; });
}

const ScopeFrame* Scopes::next_callable_frame(const ScopeFrame& frame) const {
  return next_frame_with(frame, &ScopeFrame::outer_with_callables, registry_->enclosing_callable_maps(),
                         [](const ScopeFrame& f) { return f.functions != nullptr || f.mixins != nullptr; });
}

// Only scopes inside `frame` remember a step past it: this stack's own, when it is not the
// innermost, or another stack's, which holds it too.
void Scopes::note_callable_map(const ScopeFrame& frame) {
  if (frame.index > 0 && (&frame != innermost_.get() || frame.ref_count() > 1)) registry_->note_enclosing_callable_map();
}

const Rc<const SassFunction>* Scopes::find_fn(Identifier name) const {
  for (const ScopeFrame* frame = innermost_.get(); frame; frame = next_callable_frame(*frame)) {
    if (!frame->functions) continue;
    if (const auto* fn = frame->functions->find(name)) return fn;
  }
  return nullptr;
}

const Rc<const MixinCallable>* Scopes::find_mixin(Identifier name) const {
  for (const ScopeFrame* frame = innermost_.get(); frame; frame = next_callable_frame(*frame)) {
    if (!frame->mixins) continue;
    if (const auto* mixin = frame->mixins->find(name)) return mixin;
  }
  return nullptr;
}

void Scopes::insert_fn(Identifier name, Rc<const SassFunction> fn) {
  if (!innermost_->functions) note_callable_map(*innermost_);
  materialize(innermost_->functions).insert(name, std::move(fn));
}

void Scopes::insert_mixin(Identifier name, Rc<const MixinCallable> mixin) {
  if (!innermost_->mixins) note_callable_map(*innermost_);
  materialize(innermost_->mixins).insert(name, std::move(mixin));
}

void Scopes::remove_innermost_var(Identifier name) {
  // Remembered places in this map that the removal moves fail their check from now on.
  if (innermost_->variables) innermost_->variables->erase(name);
}

void Scopes::remove_innermost_fn(Identifier name) {
  if (innermost_->functions) innermost_->functions->erase(name);
}

void Scopes::remove_innermost_mixin(Identifier name) {
  if (innermost_->mixins) innermost_->mixins->erase(name);
}

}  // namespace tovin
