#pragma once
// SelectorMemo: style rules' plain selector lists read lately, by text.
//
// Shortcut beside reading the text again (parse_plain_selector_list, parse_selector_in_full):
// Visitor::parse_style_rule_selector asks it only while shortcuts_on(), and reads the text
// when it has no list or the switch is off. It only saves work: a text it keeps is at most
// kMaxText bytes, whose reading costs no more than its length. Compared with reading by
// compiler/tests/evaluate/selector_memo_test.cpp,
// compiler/tests/evaluate/evaluator_shortcuts_test.cpp and compiler/tests/differential/.
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "selector/list.h"
#include "source/source_span.h"

namespace tovin {

// The plain selector lists (those the lean reader builds: no pseudo, attribute or escape, so
// no span inside) read lately, by text: rules repeat the same selector texts, and a list read
// again costs a lookup and a copy of shared handles instead of a parse. A list handed out is
// what parsing the text at `span` builds: the same components, each complex selector with a
// new id drawn in order, the list's span the given one. Direct-mapped and bounded: a text
// takes the slot of its hash, and a text read later in the same slot replaces it.
class SelectorMemo {
 public:
  static constexpr size_t kSlots = 256;
  // Longer texts are read each time: they are rarely repeated.
  static constexpr size_t kMaxText = 64;

  // Puts into `out` (an empty list) the list remembered for the text read with these flags;
  // false, leaving `out` as it is, when there is none. When found, `contains_parent` (if given)
  // says whether the list holds "&", as SelectorList::contains_parent_selector() would.
  bool find(std::string_view text, bool allows_parent, bool allows_placeholder, SourceSpan span,
            SelectorList& out, bool* contains_parent = nullptr) const;
  // Remembers the plain list read from the text with these flags.
  void remember(std::string_view text, bool allows_parent, bool allows_placeholder, const SelectorList& list);
  // Notes that the text was read with these flags and not found; true when it was the last
  // text so noted in its slot, so that it is worth remembering. A stylesheet of distinct
  // selectors (a generated one) then copies none of them into slots that no later text hits.
  bool read_again(std::string_view text, bool allows_parent, bool allows_placeholder);

 private:
  struct Entry {
    ComplexComponents components;
    bool line_break;
  };
  struct Slot {
    std::string text;
    uint8_t flags = 0;
    bool used = false;
    bool contains_parent = false;
    std::vector<Entry> entries;
  };
  static_assert((kSlots & (kSlots - 1)) == 0, "slots are taken from the hash's top bits");
  static constexpr int kSlotBits = std::countr_zero(kSlots);
  static uint64_t hash_of(std::string_view text, uint8_t flags);
  // From the top bits: the last word's bytes reach the low bits of the hash only in part, so
  // texts that differ in their last byte (".item-1", ".item-2") would share a slot there.
  static size_t slot_of_hash(uint64_t hash) { return static_cast<size_t>(hash >> (64 - kSlotBits)); }
  static size_t slot_of(std::string_view text, uint8_t flags) { return slot_of_hash(hash_of(text, flags)); }

  std::vector<Slot> slots_;
  // By slot, the hash of the last text noted by read_again() (0: none).
  std::array<uint64_t, kSlots> noted_{};
};

}  // namespace tovin
