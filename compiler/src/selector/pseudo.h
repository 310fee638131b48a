#pragma once
// Pseudo-class and pseudo-element selectors.
#include <cstdint>
#include <optional>
#include <string>

#include "error/result.h"
#include "source/source_span.h"
#include "interner/interner.h"
#include "selector/forward.h"
#include "selector/specificity.h"
#include "utils/rc.h"

namespace tovin {

// Deepest nesting of selector pseudos (":is(:is(...))") that is written out. Parsing bounds the
// nesting of one selector text, but resolving "&" and extending can stack such texts without
// bound; deeper selectors fail with "Nesting too deep." instead of exhausting the stack.
inline constexpr uint32_t kMaxSelectorNesting = 1024;

// What a selector list says about its own output, decided once per list: whether it is
// invisible, or whether the test met a parent selector (which a resolved selector never holds).
enum class Visibility : uint8_t { Visible, Invisible, ParentFound };

struct PseudoContent;

// A pseudo-class or pseudo-element, such as ":hover", "::before" or ":is(.a, .b)".
//
// What stands in the parentheses (the raw argument and the selector list) is kept in one shared,
// immutable record, so copying a pseudo costs one increment, and that record caches the facts
// that would otherwise need a walk down nested pseudos: the structural hash, the specificity
// bounds, the visibility and the nesting depth. Hashing, specificity and visibility thus look
// only one level down; equality walks nested lists from a work list, and writing stops at
// kMaxSelectorNesting.
class Pseudo {
 public:
  // A pseudo without parentheses.
  Pseudo(InternedString name, bool is_class, bool is_syntactic_class, SourceSpan span)
      : name(name), is_class(is_class), is_syntactic_class(is_syntactic_class), span(span) {}
  Pseudo(InternedString name, bool is_class, bool is_syntactic_class,
         std::optional<std::string> argument, std::optional<SelectorList> selector, SourceSpan span);

  // As written, vendor prefix included.
  InternedString name;
  // False for a pseudo-element.
  bool is_class;
  // Written with one colon; decides only how it is printed.
  bool is_syntactic_class;
  // The selector text the pseudo was parsed from.
  SourceSpan span;

  // The raw argument (for nth-child and nth-last-child the An+B text, ending in " of" when a
  // selector follows), or null.
  const std::string* argument() const;
  // The selector argument, or null.
  const SelectorList* selector() const;
  bool has_selector() const { return selector() != nullptr; }

  // The same pseudo with `list` in place of its selector.
  Pseudo with_selector(SelectorList list) &&;

  bool equals(const Pseudo& other) const;
  void hash(SelectorHasher& hasher) const;
  Specificity specificity() const;
  // How many selector pseudos nest inside one another here, this one included: 0 without a
  // selector, 1 for ":is(.a)", 2 for ":is(:not(.a))".
  uint32_t nesting_depth() const;
  // The selector argument holds "&", directly or inside a nested pseudo.
  bool selector_contains_parent() const;
  // The visibility of the selector argument; Visible without one.
  Visibility selector_visibility() const;

  // Whether the pseudo has text to write: false for a "not" whose selector is invisible. A
  // "not" whose selector still holds "&", or nesting deeper than kMaxSelectorNesting, is an
  // error. Both writers ask this first.
  Result<bool> check_writable() const;
  // Nothing for a "not" whose selector is invisible; else ":", a second ":" unless
  // `is_syntactic_class`, the name and the parenthesised argument and selector.
  Status write(std::string& out) const;
  void write_debug(std::string& out) const;

 private:
  friend class SelectorComparer;
  Rc<const PseudoContent> content_;
};

}  // namespace tovin
