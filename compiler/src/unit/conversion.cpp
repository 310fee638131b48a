#include "unit/conversion.h"

#include <array>
#include <numbers>

namespace tovin {
namespace {

using Tag = Unit::Tag;
constexpr size_t kN = Unit::kKnownCount;

// A unit's size as an exact multiple of its group's base (1/36576 in, 1/3600 turn, 1 ms,
// 1 Hz, 1/50 dpi), so that each factor is one correctly rounded division. One radian is
// 1800/π base units; `over_pi` marks it.
struct Size {
  Tag tag;
  double units;
  bool over_pi = false;
};

constexpr Size kLength[] = {{Tag::In, 36576}, {Tag::Cm, 14400}, {Tag::Pc, 6096}, {Tag::Mm, 1440},
                            {Tag::Q, 360},    {Tag::Pt, 508},   {Tag::Px, 381}};
constexpr Size kAngle[] = {{Tag::Deg, 10}, {Tag::Grad, 9}, {Tag::Rad, 1800, true}, {Tag::Turn, 3600}};
constexpr Size kTime[] = {{Tag::S, 1000}, {Tag::Ms, 1}};
constexpr Size kFrequency[] = {{Tag::Hz, 1}, {Tag::Khz, 1000}};
constexpr Size kResolution[] = {{Tag::Dpi, 50}, {Tag::Dpcm, 127}, {Tag::Dppx, 4800}};

// The size of one `from` divided by the size of one `to`. Every quotient of two base counts
// involving a radian (1800/10, 1800/9, 1800/3600, and their inverses) is exact, so π enters
// through a single division or multiplication as well.
double factor(const Size& from, const Size& to) {
  constexpr double pi = std::numbers::pi;
  if (from.over_pi == to.over_pi) return from.units / to.units;
  if (from.over_pi) return (from.units / to.units) / pi;  // rad → x: (1800/x)/π
  return pi / (to.units / from.units);                     // x → rad: π/(1800/x)
}

// Target unit → source unit → factor; built once, on first use.
struct ConversionTable {
  std::array<std::array<double, kN>, kN> factor{};  // [to][from], 0 when absent

  ConversionTable() {
    auto add_group = [&](const auto& group) {
      for (const Size& to : group) {
        for (const Size& from : group) {
          this->factor[static_cast<size_t>(to.tag)][static_cast<size_t>(from.tag)] =
              &from == &to ? 1.0 : tovin::factor(from, to);
        }
      }
    };
    add_group(kLength);
    add_group(kAngle);
    add_group(kTime);
    add_group(kFrequency);
    add_group(kResolution);
  }
};

const ConversionTable& conversion_table() {
  static const ConversionTable table;
  return table;
}

constexpr uint64_t bit(Tag t) { return uint64_t{1} << static_cast<uint32_t>(t); }

constexpr UnitSet kLengthSet(bit(Tag::Em) | bit(Tag::Ex) | bit(Tag::Ch) | bit(Tag::Rem) |
                             bit(Tag::Vw) | bit(Tag::Vh) | bit(Tag::Vmin) | bit(Tag::Vmax) |
                             bit(Tag::Cm) | bit(Tag::Mm) | bit(Tag::Q) | bit(Tag::In) |
                             bit(Tag::Pt) | bit(Tag::Pc) | bit(Tag::Px));
constexpr UnitSet kAngleSet(bit(Tag::Deg) | bit(Tag::Grad) | bit(Tag::Rad) | bit(Tag::Turn));
constexpr UnitSet kTimeSet(bit(Tag::S) | bit(Tag::Ms));
constexpr UnitSet kFrequencySet(bit(Tag::Hz) | bit(Tag::Khz));
constexpr UnitSet kResolutionSet(bit(Tag::Dpi) | bit(Tag::Dpcm) | bit(Tag::Dppx));

}  // namespace

std::optional<double> unit_conversion_factor(const Unit& from, const Unit& to) {
  if (from.equals(to)) return 1.0;
  auto f = static_cast<size_t>(from.tag());
  auto t = static_cast<size_t>(to.tag());
  if (f >= kN || t >= kN) return std::nullopt;
  double factor = conversion_table().factor[t][f];
  if (factor == 0) return std::nullopt;
  return factor;
}

std::optional<UnitSet> known_compatible_units(const Unit& unit) {
  for (UnitSet set : {kLengthSet, kAngleSet, kTimeSet, kFrequencySet, kResolutionSet}) {
    if (set.contains(unit)) return set;
  }
  return std::nullopt;
}

}  // namespace tovin
