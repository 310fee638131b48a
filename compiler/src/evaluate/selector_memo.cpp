#include "evaluate/selector_memo.h"

#include <cstring>
#include <utility>

namespace tovin {

uint64_t SelectorMemo::hash_of(std::string_view text, uint8_t flags) {
  uint64_t h = 0x9E3779B97F4A7C15ull ^ (text.size() << 2) ^ flags;
  for (size_t at = 0; at < text.size(); at += 8) {
    uint64_t word = 0;
    std::memcpy(&word, text.data() + at, text.size() - at < 8 ? text.size() - at : 8);
    h = (h ^ word) * 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
  }
  return h;
}

bool SelectorMemo::find(std::string_view text, bool allows_parent, bool allows_placeholder, SourceSpan span,
                        SelectorList& out) const {
  if (slots_.empty() || text.size() > kMaxText) return false;
  const uint8_t flags = static_cast<uint8_t>(allows_parent | (allows_placeholder << 1));
  const Slot& slot = slots_[slot_of(text, flags)];
  if (!slot.used || slot.flags != flags || slot.text != text) return false;
  out.span = span;
  out.components.reserve(slot.entries.size());
  for (const Entry& entry : slot.entries) out.components.emplace_back(entry.components, entry.line_break);
  return true;
}

void SelectorMemo::remember(std::string_view text, bool allows_parent, bool allows_placeholder,
                            const SelectorList& list) {
  if (text.size() > kMaxText) return;
  if (slots_.empty()) slots_.resize(kSlots);
  const uint8_t flags = static_cast<uint8_t>(allows_parent | (allows_placeholder << 1));
  Slot& slot = slots_[slot_of(text, flags)];
  slot.text.assign(text);
  slot.flags = flags;
  slot.used = true;
  slot.entries.clear();
  for (const ComplexSelector& complex : list.components) slot.entries.push_back({complex.components, complex.line_break});
}

bool SelectorMemo::read_again(std::string_view text, bool allows_parent, bool allows_placeholder) {
  if (text.size() > kMaxText) return false;
  const uint8_t flags = static_cast<uint8_t>(allows_parent | (allows_placeholder << 1));
  const uint64_t hash = hash_of(text, flags);
  // Marks are never 0 (no text); two texts of one mark only make the second one remembered
  // at its first reading.
  const uint64_t mark = hash | 1;
  return std::exchange(noted_[hash % kSlots], mark) == mark;
}

}  // namespace tovin
