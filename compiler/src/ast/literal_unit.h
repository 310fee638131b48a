#pragma once
// The unit of a number literal as the parser read it.
#include <cstdint>
#include <string>

#include "interner/interner.h"
#include "unit/unit.h"

namespace tovin {

// The unit of a number literal: a known unit, an unknown one by its interned name, or none.
// A literal never has a complex unit, so this holds no shared record and can live in an
// arena; the evaluator turns it into a `Unit`.
class LiteralUnit {
 public:
  LiteralUnit() = default;
  // A complex unit, which no literal is written with, reads as none.
  LiteralUnit(const Unit& unit);

  Unit to_unit() const;
  Unit::Tag tag() const { return tag_; }
  // The key of an unknown unit's name, else 0.
  uint32_t name_key() const { return name_.key(); }

  friend bool operator==(const LiteralUnit&, const LiteralUnit&) = default;

  void write_text(std::string& out) const { to_unit().write_text(out); }
  std::string text() const { return to_unit().text(); }
  // As the unit's own debug text.
  void write_debug(std::string& out) const { to_unit().write_debug(out); }

 private:
  Unit::Tag tag_ = Unit::Tag::None;
  InternedString name_;  // Unknown only
};

}  // namespace tovin
