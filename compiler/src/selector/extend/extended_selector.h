#pragma once
// ExtendedSelector, a style rule's selector list that later @extends rewrite in place.
#include <cstddef>
#include <cstdint>
#include <utility>

#include "selector/forward.h"
#include "utils/rc.h"

namespace tovin {

class ExtensionsByExtender;
class LinkedSelectorList;

// The selector list of a style rule, shared by the output tree, the evaluator and the extension
// store, which rewrites it in place when a later `@extend` applies. A handle is identified by the
// list it points to: rules share one only where their rewrites cannot differ (share_with).
//
// Besides the plain list, a handle holds the forms the store's shortcuts keep (a list shared by
// rules, a deferred list, a linked list). Only the shortcuts make them, each gated on
// shortcuts_on() where it decides (RuleRegistry, ExtensionStore), so with shortcuts off every
// handle holds one rule's plain list.
class ExtendedSelector {
 public:
  // A new handle around `list`. Made by the extension store when it registers a rule.
  static ExtendedSelector make(SelectorList&& list);

  // The list the handle holds now. The reference stays valid until the store replaces the list,
  // so readers copy what they keep.
  const SelectorList& selector_list() const;

  // Gives up this handle: the last holder gets the list itself, any other a copy while the other
  // holders keep theirs.
  SelectorList into_selector_list() &&;

  // Shortcut beside a handle per rule, taken by RuleRegistry with shortcuts on (compared by
  // tests/selector/extend/extend_shortcuts_test.cpp):
  // whether a rule of `list` may hold this handle as well, and if so counts that rule as one
  // more holding it: `list` is made of the very components held (with the same line breaks) and
  // the handle is still as it was made. Rules with one selector written alike share one list
  // until an @extend rewrites it, which rewrites it alike for all of them.
  bool share_with(const SelectorList& list) const;
  // Whether the list, as held now and with nothing left to make, is of class, id and placeholder
  // selectors alone, one to a member: a list whose writing cannot fail. Asked for the evaluator's
  // shortcut of an empty rule that gets no node (style_rule.cpp).
  bool holds_names_alone() const;
  // One rule holding the handle writes nothing: true if it was the only one, false (having
  // counted it off) while other rules still hold the handle.
  bool drop_rule() const;

  // Puts `list` in place of the held list, for every holder. Only the extension store writes,
  // and never while a reader holds the list.
  void replace_selector_list(SelectorList list) const;

  // Identity, for the store's sets.
  friend bool operator==(const ExtendedSelector& a, const ExtendedSelector& b) {
    return a.record_ == b.record_;
  }
  const void* identity() const { return record_.identity(); }

 private:
  friend class ExtensionStore;
  // Scratch word of the store: the last pass over a list of handles that met this one.
  uint64_t& visit_mark() const;
  // The held list, for the store to take its parts from while it rewrites it.
  SelectorList& list_for_rewrite() const;
  // list_for_rewrite() in one call for a pass over many rules: null when the rule writes nothing
  // (`unwritten` is then set) or the list has a linked form.
  SelectorList* unlinked_list_for_rewrite(bool& unwritten) const;
  // selector_list() and unwritten() in one call.
  const SelectorList& selector_list(bool& unwritten) const;
  // A long list is rewritten through its linked form, which the held list follows the next time
  // it is read; null while the handle has none.
  LinkedSelectorList* linked() const;
  // Makes the linked form of the held list (seeded with `seed`).
  void link(uint64_t seed) const;
  // The linked form has changed since the held list was last made from it.
  void mark_stale() const;
  // The rule holding the handle writes nothing: the store no longer rewrites the list.
  void set_unwritten() const;
  bool unwritten() const;

  // A list of a rule that is one simple selector, held as that rule (`front`, its only member)
  // and the first `count` extensions of `source` to follow it, each extender with a line break
  // if `line_break` or its own has one: the list is made when it is first read.
  static ExtendedSelector make_deferred(SelectorList front, const ExtensionsByExtender& source, uint32_t count,
                                        bool line_break);
  // Whether the list is still held that way; the members of its tail then.
  bool deferred() const;
  const ExtensionsByExtender* deferred_source() const;
  uint32_t deferred_count() const;
  bool deferred_line_break() const;
  // The held list without its deferred tail, which is dropped: the rule's own member alone.
  const SelectorList& front_list() const;
  void drop_deferred_tail() const;

  struct Record;
  explicit ExtendedSelector(Rc<Record> record) : record_(std::move(record)) {}
  Rc<Record> record_;
};

// Hashes a handle by its identity.
struct ExtendedSelectorHash {
  uint64_t seed = 0;
  size_t operator()(const ExtendedSelector& handle) const noexcept;
};

}  // namespace tovin
