#pragma once
// RuleSelectorMemo: by style rule, the selector list its text last needed the full parser for.
//
// Shortcut beside parse_selector_in_full: Visitor::parse_style_rule_selector asks it only
// while shortcuts_on(), and parses the text when it has no list or the switch is off. It only
// saves work: a text it keeps is at most kMaxText bytes, whose parse costs no more than its
// length. Compared with the parse by compiler/tests/evaluate/rule_selector_memo_test.cpp,
// compiler/tests/evaluate/evaluator_shortcuts_test.cpp and compiler/tests/differential/.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "selector/list.h"
#include "source/source_span.h"

namespace tovin {

// The lists the full selector parser read for style rules (those with a pseudo, such as
// "&:hover"), by the rule's selector span: a rule in a mixin or a loop runs again and again
// with the same text, and copying its list costs far less than reading it anew. A list handed
// out is what parsing the text at the span builds: the same components (whose pseudos carry
// that span), each complex selector with a new id. Lists with selector pseudos (":not(.a)")
// are not kept, so every nested list still comes from a parse of its own.
// Direct-mapped and bounded: a span takes the slot of its hash, a later one replaces it.
class RuleSelectorMemo {
 public:
  static constexpr size_t kSlots = 64;
  static constexpr size_t kMaxText = 64;

  // Puts into `out` (an empty list) the list remembered for the text read at `span` with these
  // flags and sets `contains_parent` as SelectorList::contains_parent_selector() would; false,
  // leaving both as they are, when there is none.
  bool find(std::string_view text, bool allows_parent, bool allows_placeholder, SourceSpan span, SelectorList& out,
            bool& contains_parent) const;
  // Remembers the list the full parser read from the text at `span`, when it may be kept.
  void remember(std::string_view text, bool allows_parent, bool allows_placeholder, SourceSpan span,
                const SelectorList& list);

 private:
  struct Entry {
    ComplexComponents components;
    bool line_break;
  };
  struct Slot {
    SourceSpan span;
    std::string text;
    uint8_t flags = 0;
    bool used = false;
    bool contains_parent = false;
    std::vector<Entry> entries;
  };
  static size_t slot_of(SourceSpan span);

  std::vector<Slot> slots_;
};

}  // namespace tovin
