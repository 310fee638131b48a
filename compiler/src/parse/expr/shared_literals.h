#pragma once
// The number and colour literals a parse has stored, so that one written again shares their
// record.
//
// A shortcut beside storing a record for each literal (ValueParser::number_literal() and
// color_literal(), which ask it only while lean_paths_ is on, that is shortcuts_on() or the
// tests' set_lean_paths()); off, each literal gets a record of its own, equal to the shared
// one. Compared by compiler/tests/parse/lean_paths_test.cpp (NumbersMatchTheFullReader,
// HashValuesMatchTheFullReader) and the differential test (compiler/tests/differential/);
// shared_literals_test.cpp checks the sharing itself.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "ast/ast.h"
#include "utils/arena.h"

namespace tovin {

// A number or colour record holds no position (its span is the Located around it), so equal
// literals are interchangeable and a stylesheet's many 0, 1px, 100% and #fff need one record
// each. Recent literals are looked up by value; a miss stores a new record. Records given
// back to the arena (a dropped attempt) or of another tree must be forgotten first.
class SharedLiterals {
 public:
  // A point in the records made, to forget those made after it.
  using Mark = uint64_t;

  AstExpr number(Arena& arena, double value, LiteralUnit unit) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    Slot<NumberExpr>& slot =
        numbers_[slot_of(bits ^ (uint64_t{static_cast<uint8_t>(unit.tag())} << 56) ^ unit.name_key(), kNumberBits)];
    // Bitwise, so that 0 and -0 stay apart.
    if (slot.record && std::memcmp(&slot.record->n.value, &value, sizeof value) == 0 && slot.record->unit == unit) {
      return AstExpr::of(slot.record);
    }
    return take(slot, arena.make<NumberExpr>(NumberExpr{FuzzyFloat(value), unit}));
  }

  // The colour as written: equal channels, form and text.
  AstExpr color(Arena& arena, const ColorLiteral& color) {
    uint64_t key = uint64_t{color.red} | uint64_t{color.green} << 8 | uint64_t{color.blue} << 16 |
                   uint64_t{color.alpha_byte} << 24 | uint64_t{color.is_name} << 32;
    for (char c : color.text) key = (key ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
    Slot<ColorLiteral>& slot = colors_[slot_of(key, kColorBits)];
    const ColorLiteral* held = slot.record;
    if (held && held->red == color.red && held->green == color.green && held->blue == color.blue &&
        held->alpha_byte == color.alpha_byte && held->is_name == color.is_name && held->text == color.text) {
      return AstExpr::of(held);
    }
    return take(slot, arena.make<ColorLiteral>(color));
  }

  Mark mark() const { return made_; }
  // Forgets the records made since the mark (the arena gives them back).
  void forget_since(Mark mark) {
    if (made_ == mark) return;
    forget_in(numbers_, mark);
    forget_in(colors_, mark);
  }
  void forget_all() { forget_since(0); }

 private:
  static constexpr int kNumberBits = 8;
  static constexpr int kColorBits = 5;
  template <class R>
  struct Slot {
    const R* record = nullptr;
    uint64_t made = 0;  // the count of records made when this one was
  };

  static size_t slot_of(uint64_t key, int bits) { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - bits)); }
  template <class R>
  AstExpr take(Slot<R>& slot, const R* record) {
    slot = Slot<R>{record, ++made_};
    return AstExpr::of(record);
  }
  template <class Slots>
  static void forget_in(Slots& slots, Mark mark) {
    for (auto& slot : slots) {
      if (slot.made > mark) slot = {};
    }
  }

  std::array<Slot<NumberExpr>, size_t{1} << kNumberBits> numbers_{};
  std::array<Slot<ColorLiteral>, size_t{1} << kColorBits> colors_{};
  uint64_t made_ = 0;
};

}  // namespace tovin
