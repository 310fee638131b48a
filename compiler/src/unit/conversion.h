#pragma once
// Conversion factors between units and the sets of units compatible in calculations.
#include <cstdint>
#include <optional>

#include "unit/unit.h"

namespace tovin {

// The factor that converts a value in `from` into `to`: 1 for equal units of any kind, the
// process-wide table's entry for convertible known units, nothing otherwise.
std::optional<double> unit_conversion_factor(const Unit& from, const Unit& to);

// A set of known units, one bit per tag.
class UnitSet {
 public:
  constexpr UnitSet() = default;
  constexpr explicit UnitSet(uint64_t bits) : bits_(bits) {}
  bool contains(const Unit& unit) const {
    auto t = static_cast<uint32_t>(unit.tag());
    return t < Unit::kKnownCount && ((bits_ >> t) & 1) != 0;
  }
  constexpr uint64_t bits() const { return bits_; }
  friend constexpr bool operator==(UnitSet, UnitSet) = default;

 private:
  uint64_t bits_ = 0;
};

// The set of units that calculations treat as compatible with a known unit (length, angle,
// time, frequency or resolution), or nothing for units outside every set.
std::optional<UnitSet> known_compatible_units(const Unit& unit);

}  // namespace tovin
