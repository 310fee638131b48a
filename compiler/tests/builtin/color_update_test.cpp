/*
 * Checks how a set of optional channel values changes a colour in one of three modes: replace, add
 * or scale. The tests start with the arithmetic for a single channel, go on to the rule about
 * which channels may be combined, and then run whole updates through update_with. The channels
 * given decide whether the work is done in RGB, HSL or HWB, and an update with no channels hands
 * back the same colour object. The last test covers the one-step adjustments such as lightening
 * and opacifying, which follow the same rounding and clamping.
 */
#include "builtin/color/color_update.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>
#include <utility>

#include "builtin/color/color_adjust.h"

namespace tovin {
namespace {

constexpr double kColorUpdateNaN = std::numeric_limits<double>::quiet_NaN();

using ColorChannelField = std::optional<double> ColorChannelUpdate::*;
// Pointers to members let a test name just the fields it sets, and one helper can fill in any of
// them.
constexpr ColorChannelField kUpdRed = &ColorChannelUpdate::red, kUpdGreen = &ColorChannelUpdate::green,
                            kUpdBlue = &ColorChannelUpdate::blue, kUpdAlpha = &ColorChannelUpdate::alpha,
                            kUpdHue = &ColorChannelUpdate::hue, kUpdSaturation = &ColorChannelUpdate::saturation,
                            kUpdLightness = &ColorChannelUpdate::lightness,
                            kUpdWhiteness = &ColorChannelUpdate::whiteness,
                            kUpdBlackness = &ColorChannelUpdate::blackness;

// Fields not listed stay empty, which means "leave alone" and differs from a given 0. If a field
// is listed twice, the later value wins.
ColorChannelUpdate channel_update_of(std::initializer_list<std::pair<ColorChannelField, double>> fields) {
  ColorChannelUpdate update;
  for (const auto& [field, value] : fields) update.*field = value;
  return update;
}

// The colour after the update made of these fields.
ColorPtr update_with(const ColorPtr& color, ColorUpdateMode mode,
                     std::initializer_list<std::pair<ColorChannelField, double>> fields) {
  return update_color_channels(color, mode, channel_update_of(fields));
}

void expect_updated_rgba(const Color& c, double r, double g, double b, double a) {
  EXPECT_EQ(c.red(), r);
  EXPECT_EQ(c.green(), g);
  EXPECT_EQ(c.blue(), b);
  EXPECT_EQ(c.stored_alpha, a);
}

TEST(ColorUpdate, UpdateChannel) {
  // Scale moves part of the way to a bound: up from 200 by 0.5 is 200 + 55 * 0.5 = 227.5, down by
  // 0.5 is 200 - 200 * 0.5 = 100. Adjust adds and then clamps to 0..max, with NaN going to max.
  // Change does neither, so 300 survives.
  struct Case {
    ColorUpdateMode mode;
    double current;
    std::optional<double> given;
    double max, result;
  } cases[] = {
      {ColorUpdateMode::Change, 10, std::nullopt, 255, 10},
      {ColorUpdateMode::Change, 10, 300, 255, 300},  // range checks belong to the caller
      {ColorUpdateMode::Adjust, 250, 20, 255, 255},
      {ColorUpdateMode::Adjust, 10, -20, 255, 0},
      {ColorUpdateMode::Adjust, 10, kColorUpdateNaN, 255, 255},
      {ColorUpdateMode::Scale, 200, 0.5, 255, 227.5},
      {ColorUpdateMode::Scale, 200, -0.5, 255, 100},
      {ColorUpdateMode::Scale, 0.5, 1, 1, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(update_channel(c.mode, c.current, c.given, c.max), c.result)
        << int(c.mode) << " " << c.current << " " << c.given.value_or(-1);
  }
  // The RGB form uses 255 as the maximum and rounds: 227.5 becomes 228.
  EXPECT_EQ(update_rgb_channel(ColorUpdateMode::Scale, 200, 0.5), 228);
  EXPECT_EQ(update_rgb_channel(ColorUpdateMode::Change, 0, 10.5), 11);
}

TEST(ColorUpdate, ModelConflicts) {
  ColorChannelUpdate rgb_hwb = channel_update_of({{kUpdRed, 1}, {kUpdWhiteness, 0.1}});
  // Beside an RGB channel, hue counts as an HSL parameter and conflicts; beside whiteness or
  // blackness it is accepted.
  ColorChannelUpdate rgb_hue = channel_update_of({{kUpdRed, 1}, {kUpdHue, 10}});
  ColorChannelUpdate hsl_hwb = channel_update_of({{kUpdSaturation, 0.1}, {kUpdBlackness, 0.1}});
  // With all three models present only one message comes back, the one for RGB with HWB, so the
  // order of the checks is visible to users.
  ColorChannelUpdate all = channel_update_of({{kUpdGreen, 1}, {kUpdLightness, 0.1}, {kUpdWhiteness, 0.1}});
  EXPECT_EQ(color_model_conflict(rgb_hwb), "RGB parameters may not be passed along with HWB parameters.");
  EXPECT_EQ(color_model_conflict(rgb_hue), "RGB parameters may not be passed along with HSL parameters.");
  EXPECT_EQ(color_model_conflict(hsl_hwb), "HSL parameters may not be passed along with HWB parameters.");
  EXPECT_EQ(color_model_conflict(all), "RGB parameters may not be passed along with HWB parameters.");
  // Hue and alpha go with any model.
  EXPECT_EQ(color_model_conflict(channel_update_of({{kUpdAlpha, 0.5}, {kUpdHue, 10}, {kUpdWhiteness, 0.1}})), "");
  EXPECT_EQ(color_model_conflict(channel_update_of({{kUpdRed, 1}, {kUpdAlpha, 0.5}})), "");
}

TEST(ColorUpdate, RgbChannelsComeOutWhole) {
  ColorPtr source = ColorPtr::make(Rgb{250, 10.4, 99.5}, 1, ColorFormat::rgb());
  // Red is 250 + 20 = 270, clamped to 255. Green and blue were not given, yet they are rounded as
  // well, from 10.4 to 10 and from 99.5 to 100.
  expect_updated_rgba(*update_with(source, ColorUpdateMode::Adjust, {{kUpdRed, 20}}), 255, 10, 100, 1);
  expect_updated_rgba(*update_with(source, ColorUpdateMode::Change, {{kUpdRed, 10.5}, {kUpdAlpha, 0.25}}), 11, 10, 100,
                      0.25);
  ColorPtr scaled = update_with(source, ColorUpdateMode::Scale, {{kUpdBlue, -0.5}});
  expect_updated_rgba(*scaled, 250, 10, 50, 1);
  EXPECT_FALSE(scaled->hsla);
  EXPECT_EQ(scaled->format.kind(), ColorFormat::Kind::Infer);
}

TEST(ColorUpdate, HslChannels) {
  ColorPtr red = ColorPtr::make(Rgb{255, 0, 0}, 1);
  ColorPtr green = update_with(red, ColorUpdateMode::Change, {{kUpdHue, 120}});
  expect_updated_rgba(*green, 0, 255, 0, 1);
  EXPECT_EQ(green->hsla->hue, 120);

  // Lightness half-way to 1.
  ColorPtr light = update_with(red, ColorUpdateMode::Scale, {{kUpdLightness, 0.5}});
  // Lightness goes from 0.5 to 0.5 + 0.5 * 0.5 = 0.75, which lifts green and blue to half of 255,
  // rounded up to 128.
  expect_updated_rgba(*light, 255, 128, 128, 1);
  EXPECT_EQ(light->hsla->luminance, 0.75);

  expect_updated_rgba(*update_with(red, ColorUpdateMode::Adjust, {{kUpdSaturation, -0.5}}), 191, 64, 64, 1);
  // The hue of red is 0, so -120 wraps round to 240, blue.
  expect_updated_rgba(*update_with(red, ColorUpdateMode::Adjust, {{kUpdAlpha, -0.5}, {kUpdHue, -120}}), 0, 0, 255, 0.5);
}

TEST(ColorUpdate, HwbChannels) {
  ColorPtr blue = ColorPtr::make(Rgb{0, 0, 255}, 1);
  // Hue from the colour itself, blackness from its channels.
  ColorPtr whiter = update_with(blue, ColorUpdateMode::Change, {{kUpdWhiteness, 0.2}});
  // Whiteness is a fraction here, not a percentage. The blackness of blue is 1 - 255/255 = 0, so
  // the factor is 0.8, red and green get 0.2 * 255 = 51, and blue gets 0.8 + 0.2 = 1.
  expect_updated_rgba(*whiter, 51, 51, 255, 1);
  EXPECT_FALSE(whiter->hsla);
  expect_updated_rgba(*update_with(blue, ColorUpdateMode::Change, {{kUpdHue, 120}, {kUpdWhiteness, 0}}), 0, 255, 0, 1);
  expect_updated_rgba(*update_with(blue, ColorUpdateMode::Adjust, {{kUpdHue, 120}, {kUpdBlackness, 1}}), 0, 0, 0, 1);
}

TEST(ColorUpdate, AlphaOnlyAndNothing) {
  ColorPtr source = ColorPtr::make(Rgb{127.5, 0.2, 3}, Hsl{1, 1, 0.25}, 1, ColorFormat::hsl());
  ColorPtr faded = update_with(source, ColorUpdateMode::Adjust, {{kUpdAlpha, -0.5}});
  // An update of alpha alone still rounds the channels and drops the HSL triple, so the result
  // keeps the RGB side of the source and not its hue, saturation and lightness.
  expect_updated_rgba(*faded, 128, 0, 3, 0.5);
  EXPECT_FALSE(faded->hsla);
  // Compares pointers: an empty update returns the source itself, with its fractions, triple and
  // format untouched.
  EXPECT_EQ(update_color_channels(source, ColorUpdateMode::Scale, ColorChannelUpdate{}).get(), source.get());
}

TEST(ColorAdjust, Shorthands) {
  Color red({255, 0, 0}, 1);
  expect_updated_rgba(*adjust_hue_by(red, 120), 0, 255, 0, 1);
  // Lightness 0.7 at full saturation leaves the lower channels at 0.4 * 255 = 102.
  expect_updated_rgba(*lighten_by(red, 0.2), 255, 102, 102, 1);
  ColorPtr black = darken_by(red, 0.6);  // lightness clamped by the conversion
  expect_updated_rgba(*black, 0, 0, 0, 1);
  EXPECT_EQ(black->hsla->luminance, 0);
  // A grey has hue 0, so it turns towards red. Its lightness is 128/255, a little over a half,
  // which is why the lower channels end at 1 and not 0.
  expect_updated_rgba(*saturate_by(Color({128, 128, 128}, 1), 2), 255, 1, 1, 1);
  expect_updated_rgba(*complement_of(red), 0, 255, 255, 1);
  expect_updated_rgba(*grayscale_of(red), 128, 128, 128, 1);

  Color translucent({10.4, 20.5, 30}, Hsl{1, 1, 1}, 0.5);
  expect_updated_rgba(*opacify_by(translucent, 0.7), 10, 21, 30, 1);
  ColorPtr clear = transparentize_by(translucent, 0.7);
  expect_updated_rgba(*clear, 10, 21, 30, 0);
  EXPECT_FALSE(clear->hsla);
  // The stored 255 counts as fully opaque, so the subtraction starts from 1 and not from 255.
  expect_updated_rgba(*transparentize_by(Color({0, 0, 0}, 255), 0.25), 0, 0, 0, 0.75);  // alpha on 0..255
}

}  // namespace
}  // namespace tovin
