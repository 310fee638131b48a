/*
 * Keeps parsed media query lists in a small table indexed by a hash of the source span. Both
 * methods pick the slot the same way, and find compares span and text in full, so a collision
 * costs a new parse, never a wrong list.
 */
#include "evaluate/media_query_memo.h"

#include <cstdint>

namespace tovin {

size_t MediaQueryMemo::slot_of(SourceSpan span) {
  static_assert(kSlots == 32, "the slot is the hash's top five bits");
  const uint64_t key = (static_cast<uint64_t>(span.begin) << 32) | span.end;
  return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 59);
}

const std::vector<MediaQuery>* MediaQueryMemo::find(std::string_view text, SourceSpan span) const {
  if (slots_.empty() || text.size() > kMaxText) return nullptr;
  const Slot& slot = slots_[slot_of(span)];
  if (!slot.used || slot.span != span || slot.text != text) return nullptr;
  return &slot.queries;
}

void MediaQueryMemo::remember(std::string_view text, SourceSpan span, const std::vector<MediaQuery>& queries) {
  if (text.size() > kMaxText) return;
  // Allocated on the first text kept; until then find sees an empty table and misses.
  if (slots_.empty()) slots_.resize(kSlots);
  Slot& slot = slots_[slot_of(span)];
  slot.span = span;
  slot.text.assign(text);
  slot.used = true;
  slot.queries = queries;
}

}  // namespace tovin
