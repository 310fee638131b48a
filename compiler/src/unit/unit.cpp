/*
 * Builds, compares and prints units, each a tag plus an interned name for unknown units or shared
 * numerator and denominator lists for complex ones. The tag indexes kTags, which supplies
 * spelling, lookup key, debug name and kind. Names enter through from_name or from_name_view,
 * lists through from_lists, which reduces trivial lists to simple units; to_lists goes the other
 * way, and inverted joins the two. Equality, hashing and printing branch on the tag and recurse
 * into the lists.
 */
#include "unit/unit.h"

#include <array>
#include <cstring>

namespace tovin {
namespace {

using Tag = Unit::Tag;

// One row of kTags. The written and lower-case forms differ only for Hz and kHz.
struct TagInfo {
  std::string_view text;   // as written
  std::string_view lower;  // as read (lower case)
  std::string_view debug;  // variant name
  UnitKind kind;
};

// Indexed by tag value, so rows must follow the order of Unit::Tag. The assertion below checks
// only the count; two swapped rows would still compile and give both units the wrong text and
// kind.
constexpr std::array<TagInfo, 37> kTags = {{
    {"px", "px", "Px", UnitKind::AbsoluteLength},
    {"mm", "mm", "Mm", UnitKind::AbsoluteLength},
    {"in", "in", "In", UnitKind::AbsoluteLength},
    {"cm", "cm", "Cm", UnitKind::AbsoluteLength},
    {"q", "q", "Q", UnitKind::AbsoluteLength},
    {"pt", "pt", "Pt", UnitKind::AbsoluteLength},
    {"pc", "pc", "Pc", UnitKind::AbsoluteLength},
    {"em", "em", "Em", UnitKind::FontRelative},
    {"rem", "rem", "Rem", UnitKind::FontRelative},
    {"lh", "lh", "Lh", UnitKind::FontRelative},
    {"ex", "ex", "Ex", UnitKind::FontRelative},
    {"ch", "ch", "Ch", UnitKind::FontRelative},
    {"cap", "cap", "Cap", UnitKind::FontRelative},
    {"ic", "ic", "Ic", UnitKind::FontRelative},
    {"rlh", "rlh", "Rlh", UnitKind::FontRelative},
    {"vw", "vw", "Vw", UnitKind::Viewport},
    {"vh", "vh", "Vh", UnitKind::Viewport},
    {"vmin", "vmin", "Vmin", UnitKind::Viewport},
    {"vmax", "vmax", "Vmax", UnitKind::Viewport},
    {"vi", "vi", "Vi", UnitKind::Viewport},
    {"vb", "vb", "Vb", UnitKind::Viewport},
    {"deg", "deg", "Deg", UnitKind::Angle},
    {"grad", "grad", "Grad", UnitKind::Angle},
    {"rad", "rad", "Rad", UnitKind::Angle},
    {"turn", "turn", "Turn", UnitKind::Angle},
    {"s", "s", "S", UnitKind::Time},
    {"ms", "ms", "Ms", UnitKind::Time},
    {"Hz", "hz", "Hz", UnitKind::Frequency},
    {"kHz", "khz", "Khz", UnitKind::Frequency},
    {"dpi", "dpi", "Dpi", UnitKind::Resolution},
    {"dpcm", "dpcm", "Dpcm", UnitKind::Resolution},
    {"dppx", "dppx", "Dppx", UnitKind::Resolution},
    {"fr", "fr", "Fr", UnitKind::Other},
    {"%", "%", "Percent", UnitKind::Other},
    {"", "", "Unknown", UnitKind::Other},
    {"", "", "None", UnitKind::None},
    {"", "", "Complex", UnitKind::Other},
}};

static_assert(kTags.size() == detail::kUnitTagCount);

constexpr std::array<std::string_view, detail::kUnitTagCount> tag_texts() {
  std::array<std::string_view, detail::kUnitTagCount> texts{};
  for (size_t i = 0; i < texts.size(); ++i) texts[i] = kTags[i].text;
  return texts;
}

// Bounds the buffer in from_name_view and the shortcut in from_name. A longer known unit added to
// kTags would be read as unknown unless this grows with it.
constexpr size_t kLongestKnownName = 4;

const TagInfo& info(Tag tag) { return kTags[static_cast<uint32_t>(tag)]; }

void hash_mix(size_t& h, size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); }

// Order matters: px*em and em*px are different lists.
bool lists_equal(const std::vector<Unit>& a, const std::vector<Unit>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!a[i].equals(b[i])) return false;
  }
  return true;
}

void write_joined(std::string& out, const std::vector<Unit>& units) {
  for (size_t i = 0; i < units.size(); ++i) {
    if (i) out += '*';
    units[i].write_text(out);
  }
}

void write_debug_list(std::string& out, const std::vector<Unit>& units) {
  out += '[';
  for (size_t i = 0; i < units.size(); ++i) {
    if (i) out += ", ";
    units[i].write_debug(out);
  }
  out += ']';
}

}  // namespace

// Filled at compile time, so static initialisers elsewhere can read it whatever order they run in.
constinit const std::array<std::string_view, detail::kUnitTagCount> detail::kUnitTagTexts = tag_texts();

// A bare Complex tag would have no lists, yet equals, hash and the writers dereference them
// without a check, so it becomes None.
Unit::Unit(Tag tag) : tag_(tag == Tag::Complex ? Tag::None : tag) {}

Unit Unit::unknown(InternedString name) {
  Unit u(Tag::Unknown);
  u.name_ = name;
  return u;
}

Unit Unit::complex(std::vector<Unit> numer, std::vector<Unit> denom) {
  Unit u;
  // Set after construction because the tag constructor turns Complex into None.
  u.tag_ = Tag::Complex;
  u.complex_ = Rc<const ComplexUnit>::make(std::move(numer), std::move(denom));
  return u;
}

// Matches known units without regard to ASCII case: "PX" becomes Px, and "HZ" becomes Hz, later
// written as "Hz". A name that is empty, too long or unmatched becomes an unknown unit, interned
// from the original spelling rather than the lowered key.
Unit Unit::from_name_view(std::string_view name) {
  if (name.size() <= kLongestKnownName && !name.empty()) {
    char lower[kLongestKnownName];
    for (size_t i = 0; i < name.size(); ++i) {
      char c = name[i];
      lower[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    std::string_view key(lower, name.size());
    for (uint32_t t = 0; t < kKnownCount; ++t) {
      if (kTags[t].lower == key) return Unit(static_cast<Tag>(t));
    }
  }
  return unknown(InternedString::intern_view(name));
}

Unit Unit::from_name(std::string name) {
  // Longer names cannot match a known unit, so they skip the lookup and are moved to the interner.
  if (name.size() <= kLongestKnownName) return from_name_view(name);
  return unknown(InternedString::intern(std::move(name)));
}

// Picks the simplest form, so that a lone px gets the tag Px instead of a Complex holding it;
// equals compares tags first and would tell the two apart. A lone denominator stays complex, and
// nothing is cancelled: px/px keeps both lists.
Unit Unit::from_lists(std::vector<Unit> numer, std::vector<Unit> denom) {
  if (numer.empty() && denom.empty()) return Unit();
  if (numer.size() == 1 && denom.empty()) return std::move(numer[0]);
  return complex(std::move(numer), std::move(denom));
}

UnitKind Unit::kind() const { return info(tag_).kind; }

const ComplexUnit* Unit::complex_lists() const { return complex_.get(); }

bool Unit::is_complex() const {
  if (tag_ != Tag::Complex) return false;
  // Lists passed straight to complex() may hold a single numerator, which counts as simple here
  // although the tag is Complex.
  return !(complex_->numer.size() == 1 && complex_->denom.empty());
}

bool Unit::equals(const Unit& other) const {
  if (tag_ != other.tag_) return false;
  if (tag_ == Tag::Unknown) return name_ == other.name_;
  if (tag_ == Tag::Complex) {
    // Units sharing one list object are equal without walking the lists.
    if (complex_ == other.complex_) return true;
    return lists_equal(complex_->numer, other.complex_->numer) &&
           lists_equal(complex_->denom, other.complex_->denom);
  }
  return true;
}

size_t Unit::hash() const {
  size_t h = static_cast<size_t>(tag_);
  if (tag_ == Tag::Unknown) {
    hash_mix(h, name_.key());
  } else if (tag_ == Tag::Complex) {
    for (const auto* list : {&complex_->numer, &complex_->denom}) {
      // Mixing in each length marks where the numerators stop, so px*s and px/s feed different
      // sequences into the hash.
      hash_mix(h, list->size());
      for (const Unit& u : *list) hash_mix(h, u.hash());
    }
  }
  return h;
}

// Units of one absolute kind compare with each other, as px does with in. Font-relative, viewport
// and other units, complex ones included, need an equal unit: em does not compare with rem. No
// unit on either side compares with everything.
bool Unit::comparable(const Unit& other) const {
  if (other.is_none()) return true;
  switch (kind()) {
    case UnitKind::FontRelative:
    case UnitKind::Viewport:
    case UnitKind::Other:
      return equals(other);
    case UnitKind::None:
      return true;
    default:
      return other.kind() == kind();
  }
}

bool Unit::strictly_comparable(const Unit& other) const {
  // Here a missing unit matches only another missing unit; the remaining pairs follow comparable.
  if ((is_none() || other.is_none()) && !equals(other)) return false;
  return comparable(other);
}

// Replaces whatever the vectors held. No unit gives two empty lists and a simple unit one
// numerator, the shapes from_lists turns back into simple units.
void Unit::to_lists(std::vector<Unit>& numer, std::vector<Unit>& denom) const {
  numer.clear();
  denom.clear();
  if (tag_ == Tag::None) return;
  if (tag_ == Tag::Complex) {
    numer = complex_->numer;
    denom = complex_->denom;
    return;
  }
  numer.push_back(*this);
}

// Swaps the lists: px becomes a complex unit with only the denominator px, and inverting that
// gives plain px again.
Unit Unit::inverted() const {
  std::vector<Unit> numer, denom;
  to_lists(numer, denom);
  return from_lists(std::move(denom), std::move(numer));
}

void Unit::write_text(std::string& out) const {
  switch (tag_) {
    case Tag::Unknown:
      out += name_.as_str();
      return;
    case Tag::None:
      return;
    case Tag::Complex: {
      const auto& numer = complex_->numer;
      const auto& denom = complex_->denom;
      // The forms are px*em, px*em/s, s^-1 for a lone denominator and (s*px)^-1 for several, where
      // the parentheses make the exponent cover the whole product.
      if (denom.empty()) {
        write_joined(out, numer);
      } else if (!numer.empty()) {
        write_joined(out, numer);
        out += '/';
        write_joined(out, denom);
      } else if (denom.size() == 1) {
        write_joined(out, denom);
        out += "^-1";
      } else {
        out += '(';
        write_joined(out, denom);
        out += ")^-1";
      }
      return;
    }
    default:
      out += info(tag_).text;
  }
}

void Unit::write_debug(std::string& out) const {
  if (tag_ == Tag::Unknown) {
    out += "Unknown(";
    name_.write_debug(out);
    out += ')';
  } else if (tag_ == Tag::Complex) {
    out += "Complex(ComplexUnit { numer: ";
    write_debug_list(out, complex_->numer);
    out += ", denom: ";
    write_debug_list(out, complex_->denom);
    out += " })";
  } else {
    out += info(tag_).debug;
  }
}


}  // namespace tovin
