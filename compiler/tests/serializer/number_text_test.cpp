/*
 * Checks the text written for numbers at three levels: the digits alone through a Serializer,
 * whole numbers through serialize_value, and complex units through inspect_number. Complex units
 * need that last path because CSS output refuses them with an error, while inspect mode spells
 * them out. Cases that should succeed go through the css helper, which turns an unexpected error
 * into a test failure; cases that should fail call serialize_value or write_value themselves, to
 * look at the error. The helpers make a new serializer or result for each call, so no test depends
 * on another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "error/sass_error.h"
#include "serializer/number_text.h"
#include "serializer/serialize_value.h"
#include "serializer/serializer.h"
#include "value/sass_value.h"

namespace tovin::number_text_test {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Reaches the digit writer without a SassValue around it, so no unit, slash form or error can play
// a part in the result.
std::string text(double x, StyleMode style) {
  Serializer s(default_compile_options(style), nullptr, SourceSpan());
  s.write_number_text(x);
  return s.take_buffer();
}

Unit px() { return Unit(Unit::Tag::Px); }
Unit complex(std::vector<Unit> numer, std::vector<Unit> denom) { return Unit::complex(std::move(numer), std::move(denom)); }

// EXPECT_TRUE does not stop the test, hence the second check of r.ok() before the value is read.
// The streamed error text is evaluated only when the check fails.
std::string css(const SassNumber& number, StyleMode style = StyleMode::Expanded) {
  auto r = serialize_value(SassValue::number(number), SourceSpan(), style);
  EXPECT_TRUE(r.ok()) << r.error().text();
  return r.ok() ? r.value() : "";
}

// The digit rule itself is FuzzyFloat's (number_test.cpp); this checks that the writer picks
// the leading-zero flag from the output style, on the way through serialize_value.
TEST(NumberWriter, DigitsInBothStyles) {
  struct Case {
    double x;
    const char* expanded;
    const char* compressed;
  };
  // Digits stop at the tenth decimal place, rounded: 0.00000000005 goes up to 0.0000000001, and
  // 0.99999999999 carries over to 1. A negative number that rounds to zero loses its sign too.
  // Compressed output differs only in dropping the zero before the point, after the minus sign if
  // there is one.
  const Case cases[] = {
      {0.5, "0.5", ".5"},
      {-0.5, "-0.5", "-.5"},
      {0.99999999999, "1", "1"},
      {1e21, "1000000000000000000000", "1000000000000000000000"},
      {1e-7, "0.0000001", ".0000001"},
      {0.00000000005, "0.0000000001", ".0000000001"},
      {1.00000000005, "1.0000000001", "1.0000000001"},
      {-0.0, "0", "0"},
      {-0.00000000001, "0", "0"},
      {kInf, "Infinity", "Infinity"},
      {-kInf, "-Infinity", "-Infinity"},
      {kNaN, "NaN", "NaN"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(css(SassNumber(c.x), StyleMode::Expanded), c.expanded) << c.x;
    EXPECT_EQ(css(SassNumber(c.x), StyleMode::Compressed), c.compressed) << c.x;
    // The direct writer must agree with serialize_value, which adds nothing to a number without a
    // unit.
    EXPECT_EQ(text(c.x, StyleMode::Compressed), c.compressed) << c.x;
  }
}

TEST(NumberWriter, NumbersWithUnits) {
  EXPECT_EQ(css(SassNumber(10, px())), "10px");
  EXPECT_EQ(css(SassNumber(kInf, px())), "Infinitypx");
  EXPECT_EQ(css(SassNumber(-kInf, px())), "-Infinitypx");
  EXPECT_EQ(css(SassNumber(kNaN, Unit(Unit::Tag::Percent))), "NaN%");
  EXPECT_EQ(css(SassNumber(0.5, Unit(Unit::Tag::Em)), StyleMode::Compressed), ".5em");
  EXPECT_EQ(css(SassNumber(2, Unit::from_name_view("Foo"))), "2Foo");
  EXPECT_EQ(css(SassNumber(3, Unit(Unit::Tag::Khz))), "3kHz");
  EXPECT_EQ(css(SassNumber(3)), "3");
  // A complex unit of one numerator alone is that unit.
  EXPECT_EQ(css(SassNumber(3, complex({px()}, {}))), "3px");
}

TEST(NumberWriter, SlashForms) {
  SassNumber ten_px(10, px());
  SassNumber three(3);
  // The numeric value is about 3.33px, but the text comes from the two operands kept with it, so
  // no digits of the quotient appear.
  SassNumber quotient = SassNumber(10.0 / 3, px()).with_slash(ten_px, three);
  EXPECT_EQ(css(quotient), "10px/3");
  // A numerator that is itself a slash form: 1/2/3.
  SassNumber half = SassNumber(0.5).with_slash(SassNumber(1), SassNumber(2));
  // The left operand carries its own slash form, so writing it gives 1/2 first and then /3
  // follows; its value 0.5 is not written.
  SassNumber chain = SassNumber(0.5 / 3).with_slash(half, three);
  EXPECT_EQ(css(chain), "1/2/3");
  EXPECT_EQ(css(SassNumber(0.25).with_slash(SassNumber(0.5), SassNumber(2)), StyleMode::Compressed), ".5/2");
  // Only the parts are written: the quotient's own complex unit plays no part.
  SassNumber parts = SassNumber(1, complex({px()}, {Unit(Unit::Tag::S)})).with_slash(SassNumber(1, px()), SassNumber(1, Unit(Unit::Tag::S)));
  // A px/s unit would be an error by itself in CSS output. The write succeeds because each operand
  // has a simple unit.
  EXPECT_EQ(css(parts), "1px/1s");
}

TEST(NumberWriter, ComplexUnits) {
  struct Case {
    Unit unit;
    const char* text;
  };
  // Numerators are joined by a star and denominators follow one slash. With no numerator the
  // denominators get ^-1 instead, in parentheses only when there are several.
  const Case cases[] = {
      {complex({px(), px()}, {}), "1px*px"},
      {complex({px()}, {Unit(Unit::Tag::S)}), "1px/s"},
      {complex({px()}, {Unit(Unit::Tag::S), Unit(Unit::Tag::S)}), "1px/s*s"},
      {complex({}, {px()}), "1px^-1"},
      {complex({}, {px(), Unit(Unit::Tag::S)}), "1(px*s)^-1"},
  };
  for (const Case& c : cases) {
    SassNumber number(1, c.unit);
    auto inspected = inspect_number(number, default_compile_options(StyleMode::Expanded), SourceSpan());
    ASSERT_TRUE(inspected.ok());
    EXPECT_EQ(inspected.value(), c.text);
    auto written = serialize_value(SassValue::number(number), SourceSpan(3, 4), StyleMode::Expanded);
    ASSERT_FALSE(written.ok()) << c.text;
    // The error quotes the same text that inspect mode gives.
    EXPECT_EQ(written.error().message(), std::string(c.text) + " isn't a valid CSS value.");
  }
  // Inspect mode writes slash parts with complex units too.
  SassNumber pp(1, complex({px(), px()}, {}));
  auto slash = inspect_number(SassNumber(1).with_slash(pp, SassNumber(2)),
                              default_compile_options(StyleMode::Expanded), SourceSpan());
  ASSERT_TRUE(slash.ok());
  EXPECT_EQ(slash.value(), "1px*px/2");
}

TEST(NumberWriter, ComplexUnitErrorUsesTheSerializerSpan) {
  // The number's error is reported at the serializer's own span, not the value's.
  Serializer s(default_compile_options(StyleMode::Expanded), nullptr, SourceSpan(5, 6));
  SassNumber pp(2, complex({px(), px()}, {}));
  // The first element is fine, so the failure comes in the middle of a list. The span passed here
  // differs from the serializer's, which lets the check below tell the two apart.
  Status status = s.write_value(SassValue::list({SassValue::number(1), SassValue::number(pp)}, ListSeparator::Space),
                                SourceSpan(10, 20));
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error().message(), "2px*px isn't a valid CSS value.");
  ASSERT_NE(status.error().span(), nullptr);
  EXPECT_EQ(*status.error().span(), SourceSpan(5, 6));
  // A slash numerator with a complex unit fails the same way.
  auto r = serialize_value(SassValue::number(SassNumber(1).with_slash(pp, SassNumber(2))), SourceSpan(),
                           StyleMode::Expanded);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().message(), "2px*px isn't a valid CSS value.");
}

}  // namespace
}  // namespace tovin::number_text_test
