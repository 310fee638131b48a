/*
 * Checks colour mixing, inversion, channel reading and CSS text against values worked out by hand.
 * Mixing and inverting can leave fractional channels that are rounded when read later, so the
 * tests keep stored and rounded values apart. The text tests cover the alpha-first hex form, the
 * filter argument syntax and filter calls.
 */
#include "builtin/color/color_mix.h"

#include <gtest/gtest.h>

#include <limits>

#include "builtin/color/color_css_text.h"
#include "builtin/color/color_getters.h"
#include "value/number.h"

namespace tovin {
namespace {

// The comparison is exact, without a tolerance, so expected values need to be exact doubles such
// as 127.5 or 63.75.
void expect_mixed_rgba(const Color& c, double r, double g, double b, double a) {
  EXPECT_EQ(c.red(), r);
  EXPECT_EQ(c.green(), g);
  EXPECT_EQ(c.blue(), b);
  EXPECT_EQ(c.stored_alpha, a);
}

TEST(ColorMix, Weights) {
  Color red({255, 0, 0}, 1), blue({0, 0, 255}, 1);
  ColorPtr even = mix_colors(red, blue, 0.5);
  expect_mixed_rgba(*even, 127.5, 0, 127.5, 1);  // not rounded...
  EXPECT_EQ(rounded_red(*even), 128);            // ...until read
  expect_mixed_rgba(*mix_colors(red, blue, 0), 0, 0, 255, 1);
  expect_mixed_rgba(*mix_colors(red, blue, 1), 255, 0, 0, 1);
  // The weight is the first colour's share: 0.25 × 255 = 63.75 red and 0.75 × 255 = 191.25 blue.
  expect_mixed_rgba(*mix_colors(red, blue, 0.25), 63.75, 0, 191.25, 1);

  // Alphas bend the channel weights: an opaque colour mixed evenly with a transparent one
  // keeps its own channels.
  expect_mixed_rgba(*mix_colors(red, Color({0, 0, 255}, 0), 0.5), 255, 0, 0, 0.5);
  // w × a = -1: the weight is taken as it is.
  expect_mixed_rgba(*mix_colors(Color({255, 0, 0}, 0), blue, 1), 255, 0, 0, 0);
  // Channels are read rounded, and a 0..255 alpha normalised.
  expect_mixed_rgba(*mix_colors(Color({10.4, 0, 0}, 255), Color({20.5, 0, 0}, 1), 0.5), 15.5, 0, 0, 1);
}

TEST(ColorMix, Invert) {
  ColorPtr red = ColorPtr::make(Rgb{255, 0, 0}, 1);
  expect_mixed_rgba(*invert_color(red, 1), 0, 255, 255, 1);
  // A weight of zero, or one within the fuzzy tolerance of it, hands back the same object and not
  // an equal copy.
  EXPECT_EQ(invert_color(red, 0).get(), red.get());
  EXPECT_EQ(invert_color(red, 1e-12).get(), red.get());
  expect_mixed_rgba(*invert_color(red, 0.5), 127.5, 127.5, 127.5, 1);
  // Channels are rounded before they are inverted: 0.4 reads as 0 and gives 255, 254.6 reads as
  // 255 and gives 0. Alpha stays as it was.
  expect_mixed_rgba(*invert_color(ColorPtr::make(Rgb{0.4, 254.6, 10}, 0.5), 1), 255, 0, 245, 0.5);
}

TEST(ColorGetters, RoundAtReadTime) {
  Color c({127.5, 0.4, 254.5}, 1);
  EXPECT_EQ(rounded_red(c), 128);
  EXPECT_EQ(rounded_green(c), 0);
  EXPECT_EQ(rounded_blue(c), 255);
  EXPECT_EQ(whiteness_percent(Color({255, 255, 255}, 1)), 100);
  EXPECT_EQ(blackness_percent(Color({0, 0, 0}, 1)), 100);
  // Whiteness follows the smallest channel, which is 0 here although red is full.
  EXPECT_EQ(whiteness_percent(Color({255, 0, 0}, 1)), 0);
}

TEST(ColorCssText, IeHex) {
  struct Case {
    Color color;
    const char* text;
  } cases[] = {
      {Color({255, 0, 0}, 1), "#FFFF0000"},
      {Color({255, 0, 0}, 0.5), "#80FF0000"},  // fuzzy_round(127.5)
      {Color({0, 0, 0}, 0), "#00000000"},
      {Color({10.5, 171, 9.4}, 128), "#800BAB09"},
      {Color({300, -4, std::numeric_limits<double>::quiet_NaN()}, 1), "#FFFF00FF"},
  };
  // Alpha comes first, and 128 on the 0..255 scale gives the same 80 as 0.5 does. Channels out of
  // range are clamped, 300 to FF and -4 to 00, and NaN comes out as FF.
  for (const auto& c : cases) EXPECT_EQ(ie_hex_text(c.color), c.text);
}

TEST(ColorCssText, IeFilterArgument) {
  struct Case {
    const char* text;
    bool accepted;
  } cases[] = {
      {"opacity=50", true}, {"x=", true},          {"Opacity \t\n=1", true}, {"a = b", true},        {"=50", false},
      {"opacity", false},   {"opa city=1", false}, {"opacity\r=1", false},   {"opacity\f=1", false}, {"1x=2", false},
      {"", false},          {"o_p=1", false},
  };
  // Letters, then optional spaces, tabs or newlines, then "=" are enough; "x=" passes with nothing
  // after the sign.
  for (const auto& c : cases) EXPECT_EQ(is_ie_filter_argument(c.text), c.accepted) << c.text;
}

TEST(ColorCssText, FilterCall) {
  EXPECT_EQ(css_filter_call_text("grayscale", SassNumber(50, Unit(Unit::Tag::Percent))), "grayscale(50%)");
  EXPECT_EQ(css_filter_call_text("invert", SassNumber(0.5, Unit(Unit::Tag::Px))), "invert(0.5px)");
  EXPECT_EQ(css_filter_call_text("opacity", SassNumber(1.0 / 3)), "opacity(0.3333333333)");
}

}  // namespace
}  // namespace tovin
