/*
 * Tests units on their own and then the arithmetic between them. The first group pins how names
 * are read, printed, compared and hashed; the second pins conversion factors, the sets of
 * compatible units and the cancelling done by multiply_units. Several tests loop over a local
 * table and print the units of a failing row. The helpers u and cx build the units, from a name or
 * from numerator and denominator lists.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "unit/conversion.h"
#include "unit/unit.h"
#include "value/fuzzy_float.h"
#include "value/number.h"

namespace tovin::unit_test {
namespace {

using Tag = Unit::Tag;

Unit u(std::string_view name) { return Unit::from_name_view(name); }
// Keeps the lists as given, even a single numerator, whereas Unit::from_lists reduces that to the
// plain unit.
Unit cx(std::vector<Unit> n, std::vector<Unit> d) { return Unit::complex(std::move(n), std::move(d)); }

TEST(Unit, ReadsKnownNamesInAnyCaseAndKeepsUnknownSpelling) {
  struct Case {
    std::string_view in;
    Tag tag;
    std::string_view out;
  } cases[] = {
      {"px", Tag::Px, "px"},     {"PX", Tag::Px, "px"},       {"Px", Tag::Px, "px"},
      {"hz", Tag::Hz, "Hz"},     {"HZ", Tag::Hz, "Hz"},       {"khz", Tag::Khz, "kHz"},
      {"KHZ", Tag::Khz, "kHz"},  {"%", Tag::Percent, "%"},    {"Q", Tag::Q, "q"},
      {"VMIN", Tag::Vmin, "vmin"}, {"dppx", Tag::Dppx, "dppx"}, {"turn", Tag::Turn, "turn"},
      {"Foo", Tag::Unknown, "Foo"}, {"pixels", Tag::Unknown, "pixels"}, {"p", Tag::Unknown, "p"},
  };
  // Both ways of reading a name must agree. Known names come back in one spelling, "HZ" as "Hz"
  // and "Q" as "q", while "Foo" keeps its own.
  for (const auto& c : cases) {
    Unit unit = Unit::from_name(std::string(c.in));
    EXPECT_EQ(unit.tag(), c.tag) << c.in;
    EXPECT_EQ(unit.text(), c.out) << c.in;
    EXPECT_EQ(Unit::from_name_view(c.in), unit) << c.in;
  }
  // Letter case is ignored for known names only; unknown names that differ in it are different
  // units.
  EXPECT_NE(u("foo"), u("Foo"));
  EXPECT_EQ(u("foo"), u("foo"));
  EXPECT_EQ(Unit().text(), "");
  // A round trip over the known tags: the text of each must read back as the same tag. It relies
  // on those tags being numbered from 0 without gaps.
  for (uint32_t t = 0; t < Unit::kKnownCount; ++t) {
    Unit known(static_cast<Tag>(t));
    EXPECT_EQ(Unit::from_name(known.text()).tag(), known.tag()) << known.text();
  }
}

TEST(Unit, ComplexTextAndLists) {
  Unit px(Tag::Px), s(Tag::S);
  EXPECT_EQ(cx({px, px}, {}).text(), "px*px");
  EXPECT_EQ(cx({px, px}, {s}).text(), "px*px/s");
  EXPECT_EQ(cx({px}, {s, s}).text(), "px/s*s");
  EXPECT_EQ(cx({}, {px}).text(), "px^-1");
  // Without the parentheses, the exponent would seem to belong to s alone.
  EXPECT_EQ(cx({}, {px, s}).text(), "(px*s)^-1");
  // One numerator and no denominator prints like the plain unit and doesn't count as complex, yet
  // the equality test below pins that it is unequal to px.
  EXPECT_EQ(cx({px}, {}).text(), "px");
  EXPECT_FALSE(cx({px}, {}).is_complex());
  EXPECT_TRUE(cx({}, {px}).is_complex());

  // from_lists gives the simplest form: one numerator becomes the plain unit, and two empty lists
  // become no unit.
  EXPECT_EQ(Unit::from_lists({px}, {}), px);
  EXPECT_EQ(Unit::from_lists({}, {px}).text(), "px^-1");
  EXPECT_TRUE(Unit::from_lists({}, {}).is_none());
  EXPECT_EQ(px.inverted().text(), "px^-1");
  // Inverting twice must give back the plain px, not a complex unit with one numerator.
  EXPECT_EQ(px.inverted().inverted(), px);

  std::vector<Unit> n, d;
  cx({px, s}, {s}).to_lists(n, d);
  EXPECT_EQ(n, (std::vector<Unit>{px, s}));
  EXPECT_EQ(d, (std::vector<Unit>{s}));
  // The lists still hold the units from above, so this also pins that to_lists replaces their
  // contents instead of adding to them.
  Unit().to_lists(n, d);
  EXPECT_TRUE(n.empty() && d.empty());
}

TEST(Unit, EqualityAndHashFollowListOrder) {
  Unit px(Tag::Px), s(Tag::S);
  Unit a = cx({px, s}, {});
  EXPECT_EQ(a, cx({px, s}, {}));
  EXPECT_EQ(a.hash(), cx({px, s}, {}).hash());
  // The order of the list is part of the value, so px*s and s*px are unequal although they measure
  // the same thing.
  EXPECT_NE(a, cx({s, px}, {}));
  EXPECT_NE(a, cx({px}, {s}));
  EXPECT_NE(cx({px}, {}), px);  // a one-numerator complex unit is still Complex
  EXPECT_EQ(u("foo").hash(), u("foo").hash());
}

TEST(Unit, Comparability) {
  Unit px(Tag::Px), in(Tag::In), em(Tag::Em), none;
  Unit pxs = cx({px, Unit(Tag::S)}, {});
  struct Case {
    Unit a, b;
    bool comparable, strict;
  } cases[] = {
      {px, in, true, true},        {px, em, false, false},
      {em, em, true, true},        {em, px, false, false},
      {none, px, true, false},     {px, none, true, false},
      {none, none, true, true},    {u("foo"), u("foo"), true, true},
      {u("foo"), u("bar"), false, false},
      {pxs, cx({px, Unit(Tag::S)}, {}), true, true},
      {pxs, px, false, false},     {pxs, none, true, false},
      {Unit(Tag::Deg), Unit(Tag::Turn), true, true},
      {Unit(Tag::Deg), Unit(Tag::S), false, false},
      {Unit(Tag::Vw), Unit(Tag::Vh), false, false},
      {Unit(Tag::Percent), Unit(Tag::Percent), true, true},
  };
  // In this table the two answers differ only where exactly one side has no unit: none and px are
  // comparable, but not strictly. The complex px*s matches its equal and no unit, but not its own
  // part px.
  for (const auto& c : cases) {
    EXPECT_EQ(c.a.comparable(c.b), c.comparable) << c.a.text() << " ~ " << c.b.text();
    EXPECT_EQ(c.a.strictly_comparable(c.b), c.strict) << c.a.text() << " ~ " << c.b.text();
  }
}

TEST(UnitConversion, FactorsMatchHandComputedValues) {
  constexpr double pi = std::numbers::pi;
  struct Case {
    std::string_view from, to;
    double factor;
  } cases[] = {
      {"in", "px", 96},        {"px", "in", 1.0 / 96},   {"in", "cm", 2.54},
      {"cm", "in", 1 / 2.54},  {"in", "mm", 25.4},       {"in", "q", 101.6},
      {"in", "pt", 72},        {"in", "pc", 6},          {"cm", "mm", 10},
      {"mm", "cm", 0.1},       {"q", "mm", 0.25},        {"mm", "q", 4},
      {"pt", "px", 4.0 / 3},   {"px", "pt", 0.75},       {"pc", "pt", 12},
      {"pc", "px", 16},        {"cm", "px", 96 / 2.54},  {"px", "mm", 25.4 / 96},
      {"q", "pt", 72 / 101.6}, {"pt", "q", 101.6 / 72},  {"q", "px", 96 / 101.6},
      {"deg", "grad", 400.0 / 360}, {"grad", "deg", 0.9}, {"turn", "deg", 360},
      {"deg", "turn", 1.0 / 360},   {"turn", "grad", 400}, {"rad", "deg", 180 / pi},
      {"deg", "rad", pi / 180},     {"turn", "rad", 2 * pi}, {"rad", "turn", 1 / (2 * pi)},
      {"rad", "grad", 200 / pi},    {"grad", "rad", pi / 200},
      {"s", "ms", 1000},       {"ms", "s", 0.001},       {"khz", "hz", 1000},
      {"hz", "khz", 0.001},    {"dppx", "dpi", 96},      {"dpi", "dppx", 1.0 / 96},
      {"dpcm", "dpi", 2.54},   {"dpi", "dpcm", 1 / 2.54}, {"dppx", "dpcm", 96 / 2.54},
      {"dpcm", "dppx", 2.54 / 96},
  };
  for (const auto& c : cases) {
    auto f = unit_conversion_factor(u(c.from), u(c.to));
    ASSERT_TRUE(f) << c.from << " -> " << c.to;
    // EXPECT_DOUBLE_EQ accepts up to four units in the last place, since a factor may round
    // differently depending on how it is computed. The loop below then checks that such a
    // difference doesn't reach the printed text.
    EXPECT_DOUBLE_EQ(*f, c.factor) << c.from << " -> " << c.to;
    // Whatever the last bit, the printed results agree.
    for (double v : {1.0, 3.0, 0.1, 12345.678}) {
      EXPECT_EQ(FuzzyFloat::to_expanded_text(v * *f), FuzzyFloat::to_expanded_text(v * c.factor))
          << c.from << " -> " << c.to;
    }
  }
  // The exact factors: one correctly rounded division each.
  EXPECT_EQ(*unit_conversion_factor(u("in"), u("px")), 96.0);
  EXPECT_EQ(*unit_conversion_factor(u("px"), u("in")), 1.0 / 96);
  EXPECT_EQ(*unit_conversion_factor(u("cm"), u("mm")), 10.0);
  // 96 / 2.54 equals 4800 / 127, but 2.54 has no exact double, so only the quotient of whole
  // numbers is rounded just once.
  EXPECT_EQ(*unit_conversion_factor(u("cm"), u("px")), 4800.0 / 127);
  EXPECT_EQ(*unit_conversion_factor(u("rad"), u("deg")), 180 / pi);
  EXPECT_EQ(*unit_conversion_factor(u("dpcm"), u("dpi")), 2.54);
}

TEST(UnitConversion, TableShapeAndAbsentFactors) {
  // 18 rows, 82 factors, each row holding its whole group.
  int rows = 0, factors = 0;
  // Here t is the unit converted to and f the unit converted from. Equal pairs are skipped because
  // they give 1 even for a unit in no group, such as em, which would then count as a row. The + 1
  // below puts a real row's own unit back.
  for (uint32_t t = 0; t < Unit::kKnownCount; ++t) {
    int row = 0;
    for (uint32_t f = 0; f < Unit::kKnownCount; ++f) {
      if (f != t && unit_conversion_factor(Unit(static_cast<Tag>(f)), Unit(static_cast<Tag>(t)))) ++row;
    }
    if (row) {
      ++rows;
      factors += row + 1;
    }
  }
  // The groups are 7 lengths, 4 angles, 2 times, 2 frequencies and 3 resolutions: 18 rows, and 49
  // + 16 + 4 + 4 + 9 = 82 factors.
  EXPECT_EQ(rows, 18);
  EXPECT_EQ(factors, 82);

  EXPECT_EQ(unit_conversion_factor(u("em"), u("em")), 1.0);
  EXPECT_EQ(unit_conversion_factor(u("foo"), u("foo")), 1.0);
  EXPECT_FALSE(unit_conversion_factor(u("em"), u("px")));
  EXPECT_FALSE(unit_conversion_factor(u("px"), u("s")));
  EXPECT_FALSE(unit_conversion_factor(u("px"), Unit()));
  EXPECT_FALSE(unit_conversion_factor(u("foo"), u("bar")));
}

TEST(UnitConversion, KnownCompatibleUnits) {
  auto length = known_compatible_units(u("px"));
  ASSERT_TRUE(length);
  // Compatible is wider than convertible: em belongs to the same set as px, though no factor leads
  // from one to the other.
  for (auto name : {"em", "ex", "ch", "rem", "vw", "vh", "vmin", "vmax", "cm", "mm", "q", "in", "pt", "pc"}) {
    EXPECT_EQ(known_compatible_units(u(name)), length) << name;
    EXPECT_TRUE(length->contains(u(name))) << name;
  }
  EXPECT_FALSE(length->contains(u("lh")));
  EXPECT_FALSE(length->contains(u("deg")));
  EXPECT_TRUE(known_compatible_units(u("grad"))->contains(u("rad")));
  EXPECT_TRUE(known_compatible_units(u("ms"))->contains(u("s")));
  EXPECT_TRUE(known_compatible_units(u("hz"))->contains(u("khz")));
  EXPECT_TRUE(known_compatible_units(u("dpi"))->contains(u("dppx")));
  // These have no set at all: not only the unknown "foo" and the empty name, but also real CSS
  // units such as lh and fr.
  for (auto name : {"lh", "cap", "ic", "rlh", "vi", "vb", "fr", "%", "foo", ""}) {
    EXPECT_FALSE(known_compatible_units(u(name))) << name;
  }
  EXPECT_FALSE(known_compatible_units(Unit()));
  // A complex unit has no set, even when it holds nothing but one known numerator.
  EXPECT_FALSE(known_compatible_units(cx({u("px")}, {})));
}

TEST(UnitConversion, MultiplyCancels) {
  Unit px(Tag::Px), s(Tag::S), ms(Tag::Ms), in(Tag::In);
  // Numerators of one side cancel denominators of the other, converting where the units differ.
  // Inches times 1/px leave no unit and turn 1 into 96; px/s times ms leaves px and 0.001, the
  // factor from ms to s. With px/s times s the units are equal, so the value 4 stays as it is.
  struct Case {
    Unit left, right;
    double v;
    std::string_view unit;
    double value;
  } cases[] = {
      {px, px, 2, "px*px", 2},
      {cx({px, px}, {}), px.inverted(), 3, "px", 3},
      {cx({px}, {s}), s, 4, "px", 4},
      {px, px.inverted(), 5, "", 5},
      {in, px.inverted(), 1, "", 96},
      {s.inverted(), ms, 1, "", 0.001},
      {cx({px}, {s}), ms, 1, "px", 0.001},
      {cx({px, s}, {}), s.inverted(), 1, "px", 1},
      {px, cx({}, {s, px}), 1, "s^-1", 1},
      {cx({px}, {s}), cx({s}, {px}), 7, "", 7},
      {cx({px}, {s}), px, 1, "px*px/s", 1},
      // A numerator never cancels a denominator of its own side.
      {cx({px}, {px}), Unit(Tag::Em), 1, "px*em/px", 1},
  };
  for (const auto& c : cases) {
    SassNumber n = multiply_units(c.left, c.right, c.v);
    EXPECT_EQ(n.unit.text(), c.unit) << c.left.text() << " * " << c.right.text();
    EXPECT_DOUBLE_EQ(n.num.value, c.value) << c.left.text() << " * " << c.right.text();
    EXPECT_FALSE(n.as_slash);
  }
}

TEST(Unit, DebugText) {
  std::string out;
  // Debug text uses the tag's name, not the CSS spelling: Khz where text() gives "kHz", and
  // Percent where it gives "%".
  Unit(Tag::Khz).write_debug(out);
  out += ' ';
  Unit().write_debug(out);
  out += ' ';
  Unit(Tag::Percent).write_debug(out);
  out += ' ';
  cx({Unit(Tag::Px)}, {Unit(Tag::S)}).write_debug(out);
  EXPECT_EQ(out, "Khz None Percent Complex(ComplexUnit { numer: [Px], denom: [S] })");
  out.clear();
  Unit::unknown(InternedString::intern("unit-debug-name")).write_debug(out);
  // Only the prefix is pinned, not what the interned string prints after it. rfind with position 0
  // returns 0 exactly when the text starts with the prefix.
  EXPECT_EQ(out.rfind("Unknown(InternedString(", 0), 0u) << out;
}

}  // namespace
}  // namespace tovin::unit_test
