#pragma once
// The number literals a parse has stored, so that one written again shares their record.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "ast/ast.h"
#include "utils/arena.h"

namespace tovin {

// A number record holds no position (its span is the Located around it), so equal literals
// are interchangeable and a stylesheet's many 0, 1px and 100% need one record each. A few
// recent literals are looked up by value; a miss stores a new record. Records given back to
// the arena (a dropped attempt) or of another tree must be forgotten first.
class NumberLiterals {
 public:
  // A point in the records made, to forget those made after it.
  using Mark = uint64_t;

  AstExpr get(Arena& arena, double value, LiteralUnit unit) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    Slot& slot = slots_[slot_of(bits, unit)];
    // Bitwise, so that 0 and -0 stay apart.
    if (slot.record && std::memcmp(&slot.record->n.value, &value, sizeof value) == 0 && slot.record->unit == unit) {
      return AstExpr::of(slot.record);
    }
    slot.record = arena.make<NumberExpr>(NumberExpr{FuzzyFloat(value), unit});
    slot.made = ++made_;
    return AstExpr::of(slot.record);
  }

  Mark mark() const { return made_; }
  // Forgets the records made since the mark (the arena gives them back).
  void forget_since(Mark mark) {
    if (made_ == mark) return;
    for (Slot& slot : slots_) {
      if (slot.made > mark) slot = Slot();
    }
  }
  void forget_all() { forget_since(0); }

 private:
  static constexpr size_t kSlots = 256;
  static size_t slot_of(uint64_t bits, LiteralUnit unit) {
    const uint64_t h = (bits ^ (uint64_t{static_cast<uint8_t>(unit.tag())} << 56) ^ unit.name_key()) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(h >> 56);
  }
  struct Slot {
    const NumberExpr* record = nullptr;
    uint64_t made = 0;  // the count of records made when this one was
  };

  std::array<Slot, kSlots> slots_{};
  uint64_t made_ = 0;
};

}  // namespace tovin
