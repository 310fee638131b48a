#include "evaluate/rule_registry.h"

namespace tovin {

ExtendedSelector RuleRegistry::add_waiting(SelectorList&& list) {
  // A run of rules of one selector, as a memo hands them out, keeps one list: no extension
  // has seen the handle yet, so whatever rewrites it later rewrites every such rule alike.
  if (!waiting_.empty() && waiting_.back().share_with(list)) return waiting_.back();
  ExtendedSelector handle = ExtendedSelector::make(std::move(list));
  waiting_.push_back(handle);
  return handle;
}

void RuleRegistry::register_waiting() {
  store_.add_unextended_selectors(waiting_);
  waiting_.clear();
  waiting_.shrink_to_fit();
}

}  // namespace tovin
