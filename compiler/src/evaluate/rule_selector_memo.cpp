/*
 * Keeps parsed selector lists in a fixed table indexed by a hash of the rule's span. Remembering a
 * list overwrites whatever its slot held, and a lookup copies the components out only when span,
 * flags and text all match, so a collision costs a new parse and never yields a wrong list.
 */
#include "evaluate/rule_selector_memo.h"

namespace tovin {

size_t RuleSelectorMemo::slot_of(SourceSpan span) {
  static_assert(kSlots == 64, "the slot is the hash's top six bits");
  const uint64_t key = (static_cast<uint64_t>(span.begin) << 32) | span.end;
  // Shifting 64 bits right by 58 leaves 0 to 63, so the index stays within the table; another slot
  // count needs another shift.
  return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 58);
}

bool RuleSelectorMemo::find(std::string_view text, bool allows_parent, bool allows_placeholder, SourceSpan span,
                            SelectorList& out, bool& contains_parent) const {
  // The table has no slots until the first list is remembered, so this test must precede the
  // indexing.
  if (slots_.empty() || text.size() > kMaxText) return false;
  const uint8_t flags = static_cast<uint8_t>(allows_parent | (allows_placeholder << 1));
  const Slot& slot = slots_[slot_of(span)];
  if (!slot.used || slot.span != span || slot.flags != flags || slot.text != text) return false;
  out.span = span;
  out.components.reserve(slot.entries.size());
  for (const Entry& entry : slot.entries) out.components.emplace_back(entry.components, entry.line_break);
  contains_parent = slot.contains_parent;
  return true;
}

void RuleSelectorMemo::remember(std::string_view text, bool allows_parent, bool allows_placeholder, SourceSpan span,
                                const SelectorList& list) {
  if (text.size() > kMaxText || list.nesting_depth() != 0) return;
  if (slots_.empty()) slots_.resize(kSlots);
  Slot& slot = slots_[slot_of(span)];
  slot.span = span;
  slot.text.assign(text);
  slot.flags = static_cast<uint8_t>(allows_parent | (allows_placeholder << 1));
  slot.used = true;
  slot.contains_parent = list.contains_parent_selector();
  // The slot may hold another rule's entries, which must go before the new ones are added.
  slot.entries.clear();
  slot.entries.reserve(list.components.size());
  for (const ComplexSelector& complex : list.components) slot.entries.push_back({complex.components, complex.line_break});
}

}  // namespace tovin
