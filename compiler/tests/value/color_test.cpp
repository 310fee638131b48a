/*
 * Checks what a colour reports as hue, saturation, lightness and alpha, how two colours compare
 * and how one is written as debug text. A colour made from channels alone works its HSL values out
 * from them, while one given HSL values reports those. A small check of the hex digit helper
 * follows at the end.
 */
#include <gtest/gtest.h>

#include "utils/chars.h"
#include "value/color.h"

namespace tovin::color_test {
namespace {

TEST(Color, HueSaturationLightnessFromChannels) {
  struct Case {
    Rgb rgb;
    double hue, saturation, lightness;
  } cases[] = {
      {{255, 0, 0}, 0, 100, 50},
      {{0, 255, 0}, 120, 100, 50},
      {{0, 0, 255}, 240, 100, 50},
      {{255, 0, 255}, 300, 100, 50},  // -60 wraps
      {{255, 255, 0}, 60, 100, 50},
      {{128, 128, 128}, 0, 0, 50},    // grey
      {{0, 0, 0}, 0, 0, 0},
      {{255, 255, 255}, 0, 0, 100},
      {{254.6, 0, 0}, 0, 100, 50},    // channels are rounded first
      {{1, 0, 0}, 0, 100, 0},         // lightness is a whole number
      {{0, 0, 1}, 240, 100, 0},
      // Ties: max equals red and green, red wins; green and blue, green wins.
      {{255, 255, 128}, 60, 100, 75},
      {{0, 255, 255}, 180, 100, 50},
      {{102, 51, 153}, 270, 50, 40},
      {{250, 128, 114}, 6.17647058823529, 93.15068493150685, 71},
  };
  // For 102, 51, 153 the largest channel is blue and the spread is 102, so hue is 60 * (4 + 51 /
  // 102) = 270, and lightness is 204 / 510, or 40. In the last row saturation is 136 / 146, about
  // 93.15, which shows that it does not start from the rounded lightness of 71.
  for (const auto& c : cases) {
    Color color(c.rgb, 1);
    EXPECT_NEAR(color.hue(), c.hue, 1e-9) << c.rgb.red << "," << c.rgb.green << "," << c.rgb.blue;
    EXPECT_NEAR(color.saturation(), c.saturation, 1e-9) << c.rgb.red << "," << c.rgb.green << "," << c.rgb.blue;
    EXPECT_EQ(color.lightness(), c.lightness) << c.rgb.red << "," << c.rgb.green << "," << c.rgb.blue;
    EXPECT_GE(color.hue(), 0);
    // The range is half open: a full turn has to be reported as 0.
    EXPECT_LT(color.hue(), 360);
  }
}

TEST(Color, StoredHslIsReportedAsMade) {
  // The channels and the HSL values disagree on purpose: 10, 20, 30 alone would give hue 210. The
  // hue of 400 is not wrapped, and the fractions come back as percentages.
  Color c({10, 20, 30}, Hsl{400, 0.25, 0.333}, 1, ColorFormat::hsl());
  EXPECT_EQ(c.hue(), 400);
  EXPECT_EQ(c.saturation(), 25);
  EXPECT_DOUBLE_EQ(c.lightness(), 33.3);
}

// An alpha above 1 is read on a scale of 255, so 127.5 gives 0.5. Exactly 1 stays 1 and does not
// become 1 / 255.
TEST(Color, AlphaScale) {
  EXPECT_EQ(Color({}, 255).alpha(), 1);
  EXPECT_EQ(Color({}, 127.5).alpha(), 0.5);
  EXPECT_EQ(Color({}, 1).alpha(), 1);
  EXPECT_EQ(Color({}, 0.5).alpha(), 0.5);
  EXPECT_EQ(Color({}, 0).alpha(), 0);
}

// Channels and alpha at or past their upper limit count as the same, and a difference of 1e-12 is
// tolerated. Stored HSL values and the format play no part.
TEST(Color, Equality) {
  struct Case {
    Color a, b;
    bool equal;
  } cases[] = {
      {Color({255, 0, 0}, 1), Color({255, 0, 0}, 1), true},
      {Color({255, 0, 0}, 1), Color({300, 0, 0}, 1), true},    // both at or above 255
      {Color({254.5, 0, 0}, 1), Color({300, 0, 0}, 1), false},
      {Color({0, 0, 0}, 255), Color({0, 0, 0}, 1), true},      // both at or above 1
      {Color({0, 0, 0}, 128), Color({0, 0, 0}, 0.5), false},   // stored values compared
      {Color({1, 2, 3}, 0.5), Color({1, 2, 3 + 1e-12}, 0.5), true},
      {Color({1, 2, 3}, 1, ColorFormat::rgb()), Color({1, 2, 3}, Hsl{1, 1, 1}, 1, ColorFormat::literal("x")), true},
      {Color({1, 2, 3}, 1), Color({1, 2, 4}, 1), false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.a.equals(c.b), c.equal);
}

TEST(Color, DebugText) {
  std::string out;
  Color({255, 0, 0.5}, 1, ColorFormat::literal("red")).write_debug(out);
  EXPECT_EQ(out,
            "Color { rgba: Rgb { red: 255.0, green: 0.0, blue: 0.5 }, hsla: None, alpha: 1.0, "
            "format: Literal(\"red\") }");
  out.clear();
  // The debug text shows the stored fractions, 0.5 and 0.25, where the accessors would report
  // percentages.
  Color({0, 0, 0}, Hsl{120, 0.5, 0.25}, 0.5, ColorFormat::hsl()).write_debug(out);
  EXPECT_EQ(out,
            "Color { rgba: Rgb { red: 0.0, green: 0.0, blue: 0.0 }, hsla: Some(Hsl { hue: 120.0, "
            "saturation: 0.5, luminance: 0.25 }), alpha: 0.5, format: Hsl }");
}

TEST(Chars, HexDigit) {
  EXPECT_EQ(hex_digit_char(0), '0');
  EXPECT_EQ(hex_digit_char(9), '9');
  EXPECT_EQ(hex_digit_char(10), 'a');
  EXPECT_EQ(hex_digit_char(15), 'f');
}

}  // namespace
}  // namespace tovin::color_test
