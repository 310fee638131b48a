/*
 * Checks number handling against tables of expected results: tolerant comparison, conversion to
 * CSS text, and arithmetic on values with units. The text tests work in two stages. A table fixes
 * the digit rule by example, then a large set of generated samples compares the library's output
 * with a slow reference that spells the rule out. Tests share only the constants and small helpers
 * here, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "support/scoped_shortcuts.h"
#include "value/fuzzy_float.h"
#include "value/number.h"

namespace tovin::number_test {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// Negating this sets the sign bit, which ZeroAndNegative relies on when it expects -kNaN to count
// as negative.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The tolerance ends between 4e-12 and 6e-12, around 1 as well as around 0. At 1e20 the next
// double is 16384 away, so even neighbouring doubles are unequal there.
TEST(Fuzzy, EqualityNeedsToleranceAndRounding) {
  struct Case {
    double a, b;
    bool equal;
  } cases[] = {
      {0.1 + 0.2, 0.3, true},   {4e-12, 0, true},       {6e-12, 0, false},
      {1e-10, 0, false},        {1, 1 + 4e-12, true},   {1, 1 + 6e-12, false},
      {-0.0, 0.0, true},        {kInf, kInf, true},     {kInf, -kInf, false},
      {kNaN, kNaN, false},      {kNaN, 0, false},       {1e20, 1e20 + 16384, false},
  };
  // fuzzy_not_equals has to be the exact opposite of fuzzy_equals even for NaN, where equality is
  // false and inequality therefore true.
  for (const auto& c : cases) {
    EXPECT_EQ(fuzzy_equals(c.a, c.b), c.equal) << c.a << " vs " << c.b;
    EXPECT_EQ(fuzzy_not_equals(c.a, c.b), !c.equal) << c.a << " vs " << c.b;
    EXPECT_EQ(FuzzyFloat(c.a) == FuzzyFloat(c.b), c.equal);
  }
}

TEST(Fuzzy, ZeroAndNegative) {
  EXPECT_TRUE(fuzzy_is_zero(0.0));
  EXPECT_TRUE(fuzzy_is_zero(-0.0));
  EXPECT_TRUE(fuzzy_is_zero(4e-12));
  EXPECT_TRUE(fuzzy_is_zero(-1e-12));
  EXPECT_FALSE(fuzzy_is_zero(6e-12));
  EXPECT_FALSE(fuzzy_is_zero(kNaN));

  // A value that counts as zero is not negative, so -1e-12 fails here while -1e-10 passes. NaN
  // follows its sign bit instead of a comparison, which would be false for either sign.
  EXPECT_FALSE(fuzzy_is_negative(-0.0));
  EXPECT_FALSE(fuzzy_is_negative(-1e-12));
  EXPECT_TRUE(fuzzy_is_negative(-1e-10));
  EXPECT_TRUE(fuzzy_is_negative(-kInf));
  EXPECT_FALSE(fuzzy_is_negative(1));
  EXPECT_FALSE(fuzzy_is_negative(kNaN));
  EXPECT_TRUE(fuzzy_is_negative(-kNaN));
  EXPECT_TRUE(std::signbit(-kNaN));
}

// Calls the general conversion directly, so the digit table also covers it for numbers that
// to_text may handle by a shortcut. The returned value bounds the string, so the buffer needs no
// terminator.
std::string general_text(double x, bool omit_leading_zero) {
  char buf[FuzzyFloat::kMaxTextSize];
  return std::string(buf, FuzzyFloat::write_text_in_general(buf, x, omit_leading_zero));
}

TEST(NumberText, DigitRule) {
  struct Case {
    double x;
    std::string_view expanded, compressed;
  } cases[] = {
      {1, "1", "1"},
      {100, "100", "100"},
      {1.5, "1.5", "1.5"},
      {1.0 / 3, "0.3333333333", ".3333333333"},
      {2.0 / 3, "0.6666666667", ".6666666667"},
      {0.5, "0.5", ".5"},
      {-0.5, "-0.5", "-.5"},
      {0.00000000001, "0", "0"},
      {-0.00000000001, "0", "0"},
      {-0.0, "0", "0"},
      {0.0, "0", "0"},
      {0.0000000001, "0.0000000001", ".0000000001"},
      {0.00000000004, "0", "0"},
      {1.99999999999, "2", "2"},
      // Rounds up to 1: the leading digit is no longer a zero to drop.
      {0.99999999999, "1", "1"},
      {-0.99999999999, "-1", "-1"},
      {1e-7, "0.0000001", ".0000001"},
      // Whole numbers take a shorter way below 2^53; both sides of the bound read the same.
      {100, "100", "100"},
      {-7, "-7", "-7"},
      {9007199254740991.0, "9007199254740991", "9007199254740991"},
      {-9007199254740992.0, "-9007199254740992", "-9007199254740992"},
      {1e21, "1000000000000000000000", "1000000000000000000000"},
      {1e23, "99999999999999991611392", "99999999999999991611392"},
      {-123456789.125, "-123456789.125", "-123456789.125"},
      // Exact binary ties at the tenth decimal go to the even digit.
      {1.0 / 2048, "0.0004882812", ".0004882812"},
      {3.0 / 2048, "0.0014648438", ".0014648438"},
      // Not ties: the doubles lie just above 0.00000000005 and 1.00000000005.
      {0.00000000005, "0.0000000001", ".0000000001"},
      {1.00000000005, "1.0000000001", "1.0000000001"},
      {kInf, "Infinity", "Infinity"},
      {-kInf, "-Infinity", "-Infinity"},
      {kNaN, "NaN", "NaN"},
      {-kNaN, "NaN", "NaN"},
  };
  // Each row goes through both the normal entry points and the general conversion, so a
  // disagreement between the two shows up as a failure of one side only.
  for (const auto& c : cases) {
    EXPECT_EQ(FuzzyFloat::to_expanded_text(c.x), c.expanded) << c.expanded;
    EXPECT_EQ(FuzzyFloat::to_text(c.x, false), c.expanded) << c.expanded;
    EXPECT_EQ(FuzzyFloat::to_text(c.x, true), c.compressed) << c.compressed;
    EXPECT_EQ(general_text(c.x, false), c.expanded) << c.expanded;
    EXPECT_EQ(general_text(c.x, true), c.compressed) << c.compressed;
  }
  // The largest double is about 1.797e308, so its whole part takes 309 digits, and no exponent
  // form may shorten it.
  std::string big = FuzzyFloat::to_expanded_text(std::numeric_limits<double>::max());
  EXPECT_EQ(big.size(), 309u);
  EXPECT_EQ(big.substr(0, 6), "179769");
  EXPECT_EQ(FuzzyFloat::to_expanded_text(std::numeric_limits<double>::denorm_min()), "0");
}

// The digit rule spelled out over the general fixed-point conversion, to check the integer
// arithmetic that produces the same text for most numbers (the shortcuts of write_text, on here
// in every build).
std::string reference_text(double x, bool omit_leading_zero) {
  // Room for the longest finite result: 309 whole digits, the point and ten decimals make 320
  // characters.
  char buf[352];
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::fixed, 10);
  std::string digits(buf, res.ptr);
  // Dropped before the trailing zeros are stripped, so a compressed zero shrinks from
  // ".0000000000" to "." and then to nothing. The last line turns that empty text back into "0".
  if (omit_leading_zero && digits.starts_with("0.")) digits.erase(0, 1);
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  // The stripping stops at the point, which protects zeros of the whole part: "100.0000000000"
  // becomes "100." and here "100".
  if (!digits.empty() && digits.back() == '.') digits.pop_back();
  // The conversion saw the absolute value, so the sign is put back here. For -1e-12 that leaves
  // "-0", or "-" in the compressed form, and both must read "0".
  std::string text = (x < 0 ? "-" : "") + digits;
  return text.empty() || text == "-" || text == "-0" ? "0" : text;
}

TEST(NumberText, MatchesTheGeneralConversion) {
  testing_shortcuts::ScopedShortcuts shortcuts(true);
  // A fixed seed gives the same samples on every run, so a failure can be repeated.
  std::mt19937_64 random(17);
  std::vector<double> samples;
  for (int i = 0; i < 200000; ++i) {
    // Every binary exponent that reaches the tenth decimal, up to 2^32, and either sign.
    int exponent = static_cast<int>(random() % 120) - 87;
    // The shift leaves 52 random bits and the divisor is 2^52, so the mantissa lies in [1, 2) and
    // fills the whole fraction of a double.
    double mantissa = 1 + static_cast<double>(random() >> 12) / 4503599627370496.0;
    samples.push_back(std::ldexp(random() & 1 ? -mantissa : mantissa, exponent));
  }
  // Numbers written in decimal, and halves of the tenth decimal and their neighbours.
  for (int i = 0; i < 20000; ++i) {
    samples.push_back(static_cast<double>(random() % 100000000) / 1000);
    // An odd number over 2048 has exactly eleven decimals, the last a 5, so it is a true tie at
    // the tenth: 1/2048 is 0.00048828125. Such a number is exact in binary, so no rounding error
    // hides the tie.
    double tie = std::ldexp(static_cast<double>(random() % 4096 * 2 + 1), -11);
    samples.push_back(tie);
    samples.push_back(std::nextafter(tie, 0));
    samples.push_back(std::nextafter(tie, 1));
  }
  // Every count of decimals, so every count of trailing zeros among the ten.
  for (double scale = 10; scale <= 1e10; scale *= 10) {
    // Subtracting 1000 gives samples of both signs for the smaller scales. With scale 10 the range
    // runs from -1000 to just under 199000.
    for (int i = 0; i < 2000; ++i) samples.push_back(static_cast<double>(random() % 2000000) / scale - 1000);
  }
  // Picked by hand: values beside 1e9, where rounding can carry into a new digit, values about
  // half of the tenth decimal, and some far too small to leave any digit.
  samples.insert(samples.end(), {999999999.99999999, 1e9 - 0.5, 1e9 + 0.5, 5e-11, -5e-11, 0.04999999999999999,
                                 std::numeric_limits<double>::denorm_min(), std::ldexp(1.0, -75), std::ldexp(1.0, -76)});
  for (double x : samples) {
    // An assertion that stops at the first mismatch keeps a systematic error from printing
    // hundreds of thousands of failures. The hexadecimal form shows the exact double, which a
    // rounded decimal would hide.
    ASSERT_EQ(FuzzyFloat::to_text(x, false), reference_text(x, false)) << std::hexfloat << x;
    ASSERT_EQ(FuzzyFloat::to_text(x, true), reference_text(x, true)) << std::hexfloat << x;
  }
}

TEST(NumberText, DebugForm) {
  std::string out;
  FuzzyFloat(0.5).write_debug(out);
  EXPECT_EQ(out, "Number( 0.5 )");
}

// An empty name stands for no unit and never reaches the name lookup.
SassNumber num(double v, std::string_view unit = "") {
  return SassNumber(v, unit.empty() ? Unit() : Unit::from_name_view(unit));
}

// Compatible units are converted before comparing, so 1in equals 96px from either side. A unitless
// number never equals one with a unit here, and unknown units match by exact spelling: foo differs
// from Foo.
TEST(SassNumber, Equality) {
  struct Case {
    SassNumber a, b;
    bool equal;
  } cases[] = {
      {num(1, "px"), num(1, "px"), true},   {num(1, "in"), num(96, "px"), true},
      {num(96, "px"), num(1, "in"), true},  {num(1, "in"), num(2.54, "cm"), true},
      {num(1, "px"), num(1), false},        {num(1), num(1, "px"), false},
      {num(1), num(1), true},               {num(1), num(2), false},               {num(1, "px"), num(1, "em"), false},
      {num(1, "em"), num(1, "em"), true},   {num(0.1 + 0.2, "px"), num(0.3, "px"), true},
      {num(1, "turn"), num(360, "deg"), true}, {num(1, "s"), num(1000, "ms"), true},
      {num(1, "foo"), num(1, "foo"), true}, {num(1, "foo"), num(1, "Foo"), false},
      {num(kNaN), num(kNaN), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.a.equals(c.b), c.equal) << c.a.num.value << c.a.unit.text() << " == "
                                         << c.b.num.value << c.b.unit.text();
  }
  // The slash pair plays no part.
  SassNumber slashed = num(0.5).with_slash(num(1), num(2));
  EXPECT_TRUE(slashed.equals(num(0.5)));
}

// Units cancel across numerator and denominator, with conversion where they are compatible: 1px/s
// times 1ms is 0.001px, since 1ms is 0.001s, and 1in times 1/px is a plain 96.
TEST(SassNumber, MultiplyAndDivide) {
  struct Case {
    SassNumber result;
    double value;
    std::string_view unit;
  } cases[] = {
      {num(2, "px").multiply(num(3)), 6, "px"},
      {num(3).multiply(num(2, "px")), 6, "px"},
      {num(6, "px").divide(num(3)), 2, "px"},
      {num(2, "px").multiply(num(3, "px")), 6, "px*px"},
      {num(2, "px").multiply(num(3, "px")).divide(num(1, "px")), 6, "px"},
      {num(4, "px").divide(num(2, "px")), 2, ""},
      {num(1, "px").divide(num(1, "s")).multiply(num(1, "ms")), 0.001, "px"},
      {num(1, "in").multiply(num(1).divide(num(1, "px"))), 96, ""},
      {num(3).divide(num(2, "px")), 1.5, "px^-1"},
      {num(1, "px").divide(num(2, "s")).divide(num(1, "s")), 0.5, "px/s*s"},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(c.result.num.value, c.value) << c.unit;
    EXPECT_EQ(c.result.unit.text(), c.unit);
    EXPECT_FALSE(c.result.as_slash);
  }
  // Dividing by zero is not an error: it follows floating-point rules, giving infinity with the
  // unit kept, or NaN for 0/0.
  SassNumber inf = num(10, "px").divide(num(0));
  EXPECT_TRUE(std::isinf(inf.num.value));
  EXPECT_EQ(inf.unit.text(), "px");
  EXPECT_TRUE(std::isnan(num(0).divide(num(0)).num.value));
  // Operations drop the slash pair.
  EXPECT_FALSE(num(0.5).with_slash(num(1), num(2)).multiply(num(2)).as_slash);
}

// A missing unit on either side leaves the number as it is. Only a pair of real, different units
// scales it, as 2in becomes 192px.
TEST(SassNumber, ConvertUnitValue) {
  EXPECT_EQ(convert_unit_value(Unit::from_name("in"), Unit::from_name("px"), 2), 192);
  EXPECT_EQ(convert_unit_value(Unit(), Unit::from_name("px"), 2), 2);
  EXPECT_EQ(convert_unit_value(Unit::from_name("px"), Unit(), 2), 2);
  EXPECT_EQ(convert_unit_value(Unit::from_name("em"), Unit::from_name("em"), 2), 2);
}

TEST(SassNumber, DebugText) {
  std::string out;
  num(1, "px").write_debug(out);
  EXPECT_EQ(out, "SassNumber { num: Number( 1 ), unit: Px, as_slash: None }");
  out.clear();
  // The pair is written recursively, each half as a whole number with its own empty pair.
  num(0.5).with_slash(num(1), num(2)).write_debug(out);
  EXPECT_EQ(out,
            "SassNumber { num: Number( 0.5 ), unit: None, as_slash: Some((SassNumber { num: Number( 1 ), "
            "unit: None, as_slash: None }, SassNumber { num: Number( 2 ), unit: None, as_slash: None })) }");
}

}  // namespace
}  // namespace tovin::number_test
