#pragma once
// The unit of a Sass number: known, unknown by name, none, or complex.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "interner/interner.h"
#include "utils/rc.h"

namespace tovin {

// The kind of a unit: which units convert into each other and which only into themselves.
enum class UnitKind : uint8_t {
  AbsoluteLength = 0,
  FontRelative = 1,
  Viewport = 2,
  Angle = 3,
  Time = 4,
  Frequency = 5,
  Resolution = 6,
  Other = 7,
  None = 8,
};

struct ComplexUnit;

// The unit of a Sass number: a known CSS unit, an unknown one kept by name, no unit, or a
// complex unit (numerator and denominator lists, shared and never changed). Two words; copying
// a complex unit costs one reference-count increment.
class Unit {
 public:
  enum class Tag : uint32_t {
    Px, Mm, In, Cm, Q, Pt, Pc,
    Em, Rem, Lh, Ex, Ch, Cap, Ic, Rlh,
    Vw, Vh, Vmin, Vmax, Vi, Vb,
    Deg, Grad, Rad, Turn,
    S, Ms,
    Hz, Khz,
    Dpi, Dpcm, Dppx,
    Fr, Percent,
    Unknown, None, Complex,
  };
  static constexpr uint32_t kKnownCount = 34;  // Px .. Percent

  // No unit.
  Unit() = default;
  // A known unit, or None. Unknown and Complex need their payload: use the factories (a bare
  // Complex tag gives None, a bare Unknown tag an Unknown with the null name).
  Unit(Tag tag);

  static Unit unknown(InternedString name);
  // Always a Complex unit, even for one numerator and no denominator.
  static Unit complex(std::vector<Unit> numer, std::vector<Unit> denom);

  // Known names in any ASCII case; otherwise Unknown with the text as given.
  static Unit from_name(std::string name);
  static Unit from_name_view(std::string_view name);
  // None for two empty lists, the single unit for one numerator alone, else Complex.
  static Unit from_lists(std::vector<Unit> numer, std::vector<Unit> denom);

  Tag tag() const { return tag_; }
  UnitKind kind() const;
  bool is_none() const { return tag_ == Tag::None; }
  // Complex and not exactly one numerator with no denominator: such numbers have no CSS form.
  bool is_complex() const;
  // The name of an Unknown unit (null otherwise).
  InternedString unknown_name() const { return name_; }
  // The lists of a Complex unit (null otherwise).
  const ComplexUnit* complex_lists() const;

  bool equals(const Unit& other) const;
  friend bool operator==(const Unit& a, const Unit& b) { return a.equals(b); }
  size_t hash() const;

  bool comparable(const Unit& other) const;
  bool strictly_comparable(const Unit& other) const;

  // Numerator and denominator lists (copies).
  void to_lists(std::vector<Unit>& numer, std::vector<Unit>& denom) const;
  // Numerators and denominators exchanged.
  Unit inverted() const;

  void write_text(std::string& out) const;
  std::string text() const {
    std::string out;
    write_text(out);
    return out;
  }
  void write_debug(std::string& out) const;

 private:
  Tag tag_ = Tag::None;
  InternedString name_;      // Unknown only
  Rc<const ComplexUnit> complex_;  // Complex only
};

struct ComplexUnit : RcObject {
  ComplexUnit(std::vector<Unit> n, std::vector<Unit> d) : numer(std::move(n)), denom(std::move(d)) {}
  std::vector<Unit> numer;
  std::vector<Unit> denom;
};

namespace detail {
inline constexpr size_t kUnitTagCount = static_cast<size_t>(Unit::Tag::Complex) + 1;
extern const std::array<std::string_view, kUnitTagCount> kUnitTagTexts;
}  // namespace detail

// The text of a known unit's tag ("px", "Hz", "%"); empty for Unknown, None and Complex.
// Inline: every number with a unit that is written asks.
inline std::string_view unit_tag_text(Unit::Tag tag) { return detail::kUnitTagTexts[static_cast<uint32_t>(tag)]; }

}  // namespace tovin

template <>
struct std::hash<tovin::Unit> {
  size_t operator()(const tovin::Unit& u) const noexcept { return u.hash(); }
};
