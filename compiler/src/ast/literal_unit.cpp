/*
 * Converts between Unit and LiteralUnit, where only an unknown unit needs its name to be rebuilt.
 */
#include "ast/literal_unit.h"

namespace tovin {

LiteralUnit::LiteralUnit(const Unit& unit)
    : tag_(unit.tag() == Unit::Tag::Complex ? Unit::Tag::None : unit.tag()), name_(unit.unknown_name()) {}

Unit LiteralUnit::to_unit() const { return tag_ == Unit::Tag::Unknown ? Unit::unknown(name_) : Unit(tag_); }

}  // namespace tovin
