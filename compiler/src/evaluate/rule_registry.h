#pragma once
// RuleRegistry, the style rules of one module's run on their way to its extension store.
#include <vector>

#include "ast/media_query.h"
#include "error/result.h"
#include "selector/extend/extended_selector.h"
#include "selector/extend/extension_store.h"
#include "selector/list.h"
#include "source/source_span.h"
#include "utils/shortcuts.h"

namespace tovin {

// Hands the style rules of one module's run to its extension store.
//
// Shortcut beside ExtensionStore::add_selector() of every rule as it comes (what add_rule() does
// with shortcuts off): until the module's first `@extend` nothing can rewrite a rule, so the
// rules wait here, in order, a run of rules of one selector sharing one handle, and the store is
// given them (ExtensionStore::add_unextended_selectors) when it is first asked for: it sees the
// same rules and extensions in the same order, and a stylesheet without `@extend` never
// registers its rules at all. Compared by tests/selector/extend/extend_shortcuts_test.cpp.
class RuleRegistry {
 public:
  explicit RuleRegistry(SourceSpan span) : store_(span) {}

  // The handle the rule of the resolved `list` keeps (see ExtensionStore::add_selector).
  Result<ExtendedSelector> add_rule(SelectorList&& list, const std::vector<MediaQuery>* media) {
    if (!shortcuts_on() || store_.has_extensions()) return store_.add_selector(std::move(list), media);
    return add_waiting(std::move(list));
  }
  // The rule of `handle` writes nothing (see ExtensionStore::forget_unwritten).
  // A shared handle is forgotten once no rule holding it may write.
  void forget_unwritten(const ExtendedSelector& handle) {
    if (handle.drop_rule()) store_.forget_unwritten(handle);
  }

  // The store, holding every rule added so far.
  ExtensionStore& store() {
    if (!waiting_.empty()) register_waiting();
    return store_;
  }

 private:
  void register_waiting();
  // add_rule() while the store has no extension.
  ExtendedSelector add_waiting(SelectorList&& list);

  ExtensionStore store_;
  // The rules added while the store had no extension, not yet registered.
  std::vector<ExtendedSelector> waiting_;
};

}  // namespace tovin
