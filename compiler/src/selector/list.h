#pragma once
// Selector lists: comma-separated complex selectors.
#include <cstdint>
#include <string>
#include <vector>

#include "error/result.h"
#include "source/source_span.h"
#include "selector/complex.h"
#include "selector/complex_selectors.h"

namespace tovin {

class SassValue;

// A comma-separated selector.
struct SelectorList {
  ComplexSelectors components;
  // The text it was parsed from; errors about the list are reported here.
  SourceSpan span;

  // Same complex selectors in order; the span is ignored.
  bool equals(const SelectorList& other) const;
  friend bool operator==(const SelectorList& a, const SelectorList& b) { return a.equals(b); }
  void hash(SelectorHasher& hasher) const;

  // Every complex selector is invisible (so also an empty list). A parent selector met on the
  // way fails at `span`.
  Result<bool> is_invisible() const;
  Visibility visibility() const;
  // The deepest nesting of selector pseudos in the list (0 when it holds none).
  uint32_t nesting_depth() const;

  // Every complex selector of `other` has a superselector among this list's (so any list is a
  // superselector of an empty one). Conservative: true only where the structure shows it.
  bool is_superselector(const SelectorList& other) const;

  // The unifications of every complex selector of first (outer) with every one of second
  // (inner), each with a new id; empty when nothing unifies.
  static std::vector<ComplexSelector> unify(const SelectorList& first, const SelectorList& second);

  // Some complex selector holds "&", directly or inside a selector pseudo.
  bool contains_parent_selector() const;
  // Resolves "&" against `parent` (null at the top level). A complex selector without "&" is
  // joined to every parent selector as a descendant when implicit_parent is set, and kept as it
  // is otherwise. The results for the complex selectors are interleaved by parent.
  Result<SelectorList> resolve_parent_selectors(const SelectorList* parent, bool implicit_parent) &&;
  // The same on copies, where an empty parent list counts as none.
  Result<SelectorList> resolve_parent_selectors_copy(const SelectorList& parent, bool implicit_parent) const;

  // A comma list of space lists of unquoted strings: one per complex selector, holding the text
  // of each combinator and compound.
  Result<SassValue> to_sass_list() const;

  // The visible complex selectors, each after "," and a line feed when it has a line break, else
  // after ", ".
  Status write(std::string& out) const;
  void write_debug(std::string& out) const;
};

}  // namespace tovin
