/*
 * Pins down the colour arithmetic to the last bit: rounding and clamping of single channels, then
 * the conversions between RGB, HSL and HWB built on such steps, then the constructors and
 * desaturation. Expected values are compared exactly, so reordering a floating-point expression
 * can fail a case even when the visible colour stays the same. HSL conversions work in degrees and
 * fractions of 1, while hwb_to_rgb takes whiteness and blackness as percentages. NaN, infinite and
 * out-of-range inputs have fixed results too, which the tables list beside the ordinary ones.
 */
#include "builtin/color/color_space.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tovin {
namespace {

constexpr double kColorSpaceNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kColorSpaceInf = std::numeric_limits<double>::infinity();

// Compares stored_alpha, the value as held, which is not the same as the normalised alpha that
// rgb_to_hsl reports. A NaN channel fails here, since NaN equals nothing.
void expect_color_space_rgba(const Color& c, double r, double g, double b, double a) {
  EXPECT_EQ(c.red(), r);
  EXPECT_EQ(c.green(), g);
  EXPECT_EQ(c.blue(), b);
  EXPECT_EQ(c.stored_alpha, a);
}

// A fraction just under .5 still rounds up if it is close enough: 127.49999999999999 is about
// 1e-14 short and gives 128, while 10.49999999998 is 2e-11 short and gives 10. NaN becomes 0, but
// infinity passes through.
TEST(ColorSpace, FuzzyRound) {
  struct Case {
    double x, rounded;
  } cases[] = {
      {10.5, 11},
      {10.4, 10},
      {127.49999999999999, 128},  // fraction within tolerance of .5
      {10.49999999998, 10},
      {127.4, 127},
      {0.5, 1},
      {3, 3},
      {254.99999999, 255},
      {0, 0},
      {kColorSpaceNaN, 0},
      {-0.7, 0},
      {kColorSpaceInf, kColorSpaceInf},
  };
  for (const auto& c : cases) EXPECT_EQ(fuzzy_round(c.x), c.rounded) << c.x;
}

// The channel rounding is std::round's, halves and the sign of zero included, at every size.
TEST(ColorSpace, RoundChannelMatchesStdRound) {
  // The awkward inputs are those where adding 0.5 and taking the floor goes wrong:
  // 0.49999999999999994 would become 1 instead of 0, and 4503599627370497 would move up to the
  // next even number. 4503599627370495.5 is the largest double that still has a fraction.
  const double cases[] = {0.0,   -0.0,  0.3,   -0.3, 0.5,   -0.5,    1.5,    2.5,   -2.5,  254.5, 255.49999999999997,
                          0.49999999999999994, -0.49999999999999994, 4503599627370495.5, -4503599627370495.5,
                          4503599627370497.0, 9007199254740993.0, 1e300, -1e300, 5e-324, kColorSpaceInf,
                          -kColorSpaceInf};
  for (double x : cases) {
    SCOPED_TRACE(x);
    const double rounded = round_channel(x);
    EXPECT_EQ(rounded, std::round(x));
    // 0.0 and -0.0 compare equal, so the sign needs its own check: -0.3 has to round to -0.0.
    EXPECT_EQ(std::signbit(rounded), std::signbit(std::round(x)));
  }
  EXPECT_TRUE(std::isnan(round_channel(kColorSpaceNaN)));
}

TEST(ColorSpace, ClampSendsNaNToTheTop) {
  // NaN goes to the upper bound here, whereas fuzzy_round turns it into 0, so the order in which
  // the two are applied decides what a NaN channel becomes.
  EXPECT_EQ(clamp_color_value(kColorSpaceNaN, 0, 255), 255);
  EXPECT_EQ(clamp_color_value(-3, 0, 255), 0);
  EXPECT_EQ(clamp_color_value(300, 0, 255), 255);
  EXPECT_EQ(clamp_color_value(12.5, 0, 255), 12.5);
}

// Values where the fused and the unfused forms differ in the last bit.
TEST(ColorSpace, HueToRgbFusesTheLastMultiplyAdd) {
  // On the rising part the result is m1 + (m2 - m1) * t * 6, so the first row is 0.2 + 0.7 * 0.6 =
  // 0.62. On the falling part, from 1/2 to 2/3, t is replaced by 2/3 - t.
  struct Case {
    double m1, m2, t, result;
  } cases[] = {
      {0.2, 0.9, 0.1, 0.62},                 // unfused 0.6199999999999999
      {0.1, 0.7, 0.13, 0.5680000000000001},  // unfused 0.568
      {0.1, 0.7, 0.6, 0.3399999999999999},   // unfused 0.33999999999999997
      {0.2, 0.8, 0.55, 0.6199999999999998},  // unfused 0.6199999999999999
      {0.2, 0.8, 0.3, 0.8},                  // plateau
      {0.2, 0.8, 0.9, 0.2},                  // past 2/3
      {0.2, 0.8, -0.75, 0.8},                // wraps up by 1
      {0.2, 0.8, 1.4, 0.8},                  // wraps down by 1
  };
  for (const auto& c : cases) EXPECT_EQ(hue_to_rgb(c.m1, c.m2, c.t), c.result) << c.m1 << " " << c.m2 << " " << c.t;
}

// For 210, 0.65, 0.4 the two bounds are 0.4 * 1.65 = 0.66 and 0.8 - 0.66 = 0.14. Red sits at the
// lower one, 35.7, blue at the upper one, 168.3, and green half-way between at 102, giving 36,
// 102, 168.
TEST(ColorSpace, HslToRgb) {
  struct Case {
    double hue, saturation, lightness;
    double r, g, b;
    double stored_hue, stored_saturation, stored_lightness;
  } cases[] = {
      {120, 1, 0.5, 0, 255, 0, 120, 1, 0.5},
      {-120, 1, 0.5, 0, 0, 255, 240, 1, 0.5},
      {480, 1, 0.5, 0, 255, 0, 120, 1, 0.5},
      {360, 1, 0.5, 255, 0, 0, 0, 1, 0.5},
      {0, 1.5, 0.5, 255, 0, 0, 0, 1, 0.5},      // saturation computed and stored as 1
      {0, 0, 0.5, 128, 128, 128, 0, 0, 0.5},    // grey: 127.5 rounds up
      {0, 1, 0.75, 255, 128, 128, 0, 1, 0.75},  // the l > 0.5 branch
      {210, 0.65, 0.4, 36, 102, 168, 210, 0.65, 0.4},
      {30, 0.33, 0.77, 216, 196, 177, 30, 0.33, 0.77},
      {0, 1, -0.2, 0, 0, 0, 0, 1, 0},
      {0, 1, 1.2, 255, 255, 255, 0, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hue << " " << c.saturation << " " << c.lightness);
    ColorPtr color = hsl_to_rgb(c.hue, c.saturation, c.lightness, 0.25);
    expect_color_space_rgba(*color, c.r, c.g, c.b, 0.25);
    // An assertion that stops the test, because the next lines dereference the triple.
    ASSERT_TRUE(color->hsla);
    EXPECT_EQ(color->hsla->hue, c.stored_hue);
    EXPECT_EQ(color->hsla->saturation, c.stored_saturation);
    EXPECT_EQ(color->hsla->luminance, c.stored_lightness);
    EXPECT_EQ(color->format.kind(), ColorFormat::Kind::Infer);
  }
}

// A 0/0 saturation or hue gives a defined colour rather than NaN channels.
TEST(ColorSpace, HslToRgbWithNaN) {
  // The stored saturation is the clamped 1, yet the channels are 0 and not the red that a
  // saturation of 1 gives at this hue and lightness.
  ColorPtr no_saturation = hsl_to_rgb(0, kColorSpaceNaN, 0.5, 1);
  expect_color_space_rgba(*no_saturation, 0, 0, 0, 1);
  EXPECT_EQ(no_saturation->hsla->saturation, 1);

  ColorPtr no_hue = hsl_to_rgb(kColorSpaceNaN, 1, 0.5, 1);
  expect_color_space_rgba(*no_hue, 0, 0, 0, 1);
}

// For 102, 51, 153 the largest and smallest channels are 0.6 and 0.2, so lightness is 0.4 and
// saturation 0.4 / 0.8, one bit under a half. Blue is largest, so the hue is (4 + 51/102) * 60 =
// 270.
TEST(ColorSpace, RgbToHsl) {
  struct Case {
    Rgb rgb;
    double hue, saturation, lightness;
  } cases[] = {
      {{255, 0, 255}, 300, 1, 0.5},  // blue takes the tie
      {{0, 255, 255}, 180, 1, 0.5},
      {{255, 255, 0}, 60, 1, 0.5},
      {{255, 0, 0}, 0, 1, 0.5},
      // A negative hue term gains 360 before it is turned into degrees, which costs bits.
      {{255, 0, 128}, 329.88235294117476, 1, 0.5},
      {{128, 128, 128}, 0, 0, 0.5019607843137255},
      {{102, 51, 153}, 270, 0.49999999999999994, 0.4},
      {{254.6, 0.4, 0}, 0, 1, 0.5},                                                   // channels rounded first
      {{200, 220, 240}, 209.99999999999997, 0.5714285714285716, 0.8627450980392157},  // sum above 1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rgb.red << "," << c.rgb.green << "," << c.rgb.blue);
    HslaChannels hsla = rgb_to_hsl(Color(c.rgb, 1));
    EXPECT_EQ(hsla.hue, c.hue);
    EXPECT_EQ(hsla.saturation, c.saturation);
    EXPECT_EQ(hsla.lightness, c.lightness);
    EXPECT_EQ(hsla.alpha, 1);
  }
}

TEST(ColorSpace, RgbToHslReturnsTheStoredTripleAndNormalisedAlpha) {
  // The channels say red, the triple says otherwise: the triple wins.
  HslaChannels stored = rgb_to_hsl(Color({255, 0, 0}, Hsl{33, 0.2, 0.7}, 0.5));
  EXPECT_EQ(stored.hue, 33);
  EXPECT_EQ(stored.saturation, 0.2);
  EXPECT_EQ(stored.lightness, 0.7);
  EXPECT_EQ(stored.alpha, 0.5);

  // An alpha above 1 is read on the 0..255 scale, so 128 comes back as 128/255.
  EXPECT_EQ(rgb_to_hsl(Color({255, 0, 0}, 128)).alpha, 128.0 / 255);
}

// In the 120, 20, 30 row the factor left for the pure hue is 1 - 0.2 - 0.3 = 0.5. Green gets 0.5 +
// 0.2 = 0.7, which is 178.5 and rounds to 179; red and blue get only the whiteness, 51.
TEST(ColorSpace, HwbToRgb) {
  struct Case {
    double hue, whiteness, blackness, alpha;
    double r, g, b, a;
  } cases[] = {
      {0, 0, 0, 1, 255, 0, 0, 1},
      {60, 60, 60, 1, 128, 128, 128, 1},  // scaled to 0.5 each: factor 0
      {120, 20, 30, 1, 51, 179, 51, 1},   // 178.5 rounds up; red's t sits at 2/3
      {360, 0, 0, 0.5, 255, 0, 0, 0.5},
      {-120, 0, 0, 2, 0, 0, 255, 1},  // alpha clamped
      {0, 100, 0, kColorSpaceNaN, 255, 255, 255, 1},
      {0, 0, 100, -1, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hue << " " << c.whiteness << " " << c.blackness);
    ColorPtr color = hwb_to_rgb(c.hue, c.whiteness, c.blackness, c.alpha);
    expect_color_space_rgba(*color, c.r, c.g, c.b, c.a);
    EXPECT_FALSE(color->hsla);
  }
  EXPECT_EQ(hwb_channel(0.5, 0.2, 1.0 / 3), 179);
}

TEST(ColorSpace, WhitenessAndBlacknessReadRoundedChannels) {
  EXPECT_EQ(rgb_whiteness(Color({255, 255, 255}, 1)), 1);
  EXPECT_EQ(rgb_blackness(Color({0, 0, 0}, 1)), 1);
  EXPECT_EQ(rgb_whiteness(Color({51.4, 100, 200}, 1)), 51.0 / 255);
  // The largest channel is rounded to 200 before the division, so blackness is 1 - 200/255 and not
  // 1 - 199.6/255.
  EXPECT_EQ(rgb_blackness(Color({51, 100, 199.6}, 1)), 200.0 / -255 + 1);
}

TEST(ColorSpace, ClampingConstructors) {
  ColorPtr clamped = new_rgba_clamped(300, -20, kColorSpaceNaN, kColorSpaceNaN);
  expect_color_space_rgba(*clamped, 255, 0, 255, 1);
  EXPECT_FALSE(clamped->hsla);
  EXPECT_EQ(clamped->format.kind(), ColorFormat::Kind::Infer);
  expect_color_space_rgba(*new_rgba_clamped(127.5, 0.25, 3, -1), 127.5, 0.25, 3, 0);  // not rounded

  // The source carries an HSL triple and an RGB format so that the checks below can show both
  // being dropped; a kept triple would no longer describe the rounded channels.
  Color source({127.5, 0.4, 254.5}, Hsl{1, 1, 0.5}, 1, ColorFormat::rgb());
  ColorPtr rounded = new_rgba_rounded(source, 0.5);
  expect_color_space_rgba(*rounded, 128, 0, 255, 0.5);
  EXPECT_FALSE(rounded->hsla);
  EXPECT_EQ(rounded->format.kind(), ColorFormat::Kind::Infer);
}

TEST(ColorSpace, DesaturateBy) {
  ColorPtr half = desaturate_by(Color({255, 0, 0}, 1), 0.5);
  // Saturation 0.5 at lightness 0.5 puts the channels at 0.75 and 0.25 of 255: 191.25 and 63.75.
  expect_color_space_rgba(*half, 191, 64, 64, 1);
  ColorPtr grey = desaturate_by(Color({255, 0, 0}, 1), 2);  // clamped at 0
  expect_color_space_rgba(*grey, 128, 128, 128, 1);
  EXPECT_EQ(grey->hsla->saturation, 0);
  // A negative amount raises the saturation, and the result is held at 1.
  EXPECT_EQ(desaturate_by(Color({255, 0, 0}, 1), -1)->hsla->saturation, 1);
}

}  // namespace
}  // namespace tovin
