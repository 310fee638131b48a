#include "evaluate/selector_memo.h"

#include <cstring>
#include <utility>

namespace tovin {

namespace {

uint64_t memo_load64(const char* p) {
  uint64_t word;
  std::memcpy(&word, p, 8);
  return word;
}

uint64_t memo_load32(const char* p) {
  uint32_t word;
  std::memcpy(&word, p, 4);
  return word;
}

// The last 1 to 7 bytes of a text as one word, read without a call and without reading past
// the text: two overlapping words of four, or the first, middle and last byte. With the
// text's length mixed in, distinct tails of one length make distinct words.
uint64_t memo_tail_word(const char* p, size_t n) {
  if (n >= 4) return memo_load32(p) | (memo_load32(p + n - 4) << 32);
  return static_cast<uint64_t>(static_cast<unsigned char>(p[0])) |
         (static_cast<uint64_t>(static_cast<unsigned char>(p[n / 2])) << 8) |
         (static_cast<uint64_t>(static_cast<unsigned char>(p[n - 1])) << 16);
}

// Whether the two texts of `n` bytes are equal, compared inline: the texts are short.
bool memo_same_text(const char* a, const char* b, size_t n) {
  size_t at = 0;
  for (; n - at >= 8; at += 8) {
    if (memo_load64(a + at) != memo_load64(b + at)) return false;
  }
  return at == n || memo_tail_word(a + at, n - at) == memo_tail_word(b + at, n - at);
}

}  // namespace

uint64_t SelectorMemo::hash_of(std::string_view text, uint8_t flags) {
  const char* p = text.data();
  const size_t n = text.size();
  uint64_t h = 0x9E3779B97F4A7C15ull ^ (n << 2) ^ flags;
  auto mix = [&h](uint64_t word) {
    h = (h ^ word) * 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
  };
  size_t at = 0;
  for (; n - at >= 8; at += 8) mix(memo_load64(p + at));
  if (at != n) mix(memo_tail_word(p + at, n - at));
  return h;
}

bool SelectorMemo::find(std::string_view text, bool allows_parent, bool allows_placeholder, SourceSpan span,
                        SelectorList& out, bool* contains_parent) const {
  if (slots_.empty() || text.size() > kMaxText) return false;
  const uint8_t flags = static_cast<uint8_t>(allows_parent | (allows_placeholder << 1));
  const Slot& slot = slots_[slot_of(text, flags)];
  if (!slot.used || slot.flags != flags || slot.text.size() != text.size() ||
      !memo_same_text(slot.text.data(), text.data(), text.size())) {
    return false;
  }
  out.span = span;
  out.components.reserve(slot.entries.size());
  for (const Entry& entry : slot.entries) out.components.emplace_back(entry.components, entry.line_break);
  if (contains_parent) *contains_parent = slot.contains_parent;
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
  slot.contains_parent = list.contains_parent_selector();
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
  return std::exchange(noted_[slot_of_hash(hash)], mark) == mark;
}

}  // namespace tovin
