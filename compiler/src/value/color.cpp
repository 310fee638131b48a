/*
 * Derives hue, saturation and lightness from a colour, compares colours and writes their debug
 * texts. The three getters prefer the stored Hsl and fall back on the rounded channels, while
 * equality looks only at the channels and the stored alpha.
 */
#include "value/color.h"

#include <algorithm>
#include <cmath>

#include "utils/debug_double.h"
#include "utils/debug_text.h"
#include "value/fuzzy_float.h"

namespace tovin {
namespace {

// The channels rounded half away from zero, as fractions of 255, with their extremes.
struct Channels {
  double r, g, b, max, min;

  explicit Channels(const Rgb& rgb)
      : r(std::round(rgb.red) / 255), g(std::round(rgb.green) / 255), b(std::round(rgb.blue) / 255),
        max(std::max({r, g, b})), min(std::min({r, g, b})) {}
};

// Values at or past the maximum count as one, so red 300 matches 255, and a named colour's stored
// alpha of 255 matches 1.
bool channel_matches(double a, double b, double max) { return fuzzy_equals(a, b) || (a >= max && b >= max); }

}  // namespace

double Color::hue() const {
  if (hsla) return hsla->hue;
  Channels c(rgba);
  // Greys have no hue; returning here also keeps delta from being zero in the divisions below.
  if (fuzzy_equals(c.min, c.max)) return 0;
  double delta = c.max - c.min;
  double h;
  if (fuzzy_equals(c.max, c.r)) {
    h = (c.g - c.b) * 60 / delta;
  } else if (fuzzy_equals(c.max, c.g)) {
    h = (c.b - c.r) * 60 / delta + 120;
  } else {
    h = (c.r - c.g) * 60 / delta + 240;
  }
  h = std::fmod(h, 360);
  // fmod keeps the sign, so hues just below red come out negative: rgb(255, 0, 128) gives about
  // -30.1, which becomes 329.9.
  if (h < 0) h += 360;
  return h;
}

double Color::saturation() const {
  if (hsla) return hsla->saturation * 100;
  Channels c(rgba);
  if (fuzzy_equals(c.min, c.max)) return 0;
  double delta = c.max - c.min;
  double sum = c.max + c.min;
  // The divisor depends on which half of the lightness range the colour is in: rgb(255, 128, 128)
  // has sum 383/255, so 127/255 is divided by 127/255, giving 100%. Black never gets here, so sum
  // is not zero.
  double s = sum > 1 ? delta / (2 - sum) : delta / sum;
  return s * 100;
}

double Color::lightness() const {
  if (hsla) return hsla->luminance * 100;
  Channels c(rgba);
  return std::round((c.max + c.min) * 0.5 * 100);
}

bool Color::equals(const Color& other) const {
  if (this == &other) return true;
  return channel_matches(stored_alpha, other.stored_alpha, 1) &&
         channel_matches(rgba.red, other.rgba.red, 255) &&
         channel_matches(rgba.green, other.rgba.green, 255) &&
         channel_matches(rgba.blue, other.rgba.blue, 255);
}

void ColorFormat::write_debug(std::string& out) const {
  switch (kind_) {
    case Kind::Rgb: out += "Rgb"; break;
    case Kind::Hsl: out += "Hsl"; break;
    case Kind::Infer: out += "Infer"; break;
    case Kind::Literal:
      out += "Literal(";
      debug_quoted(out, text_);
      out += ')';
      break;
  }
}

void Rgb::write_debug(std::string& out) const {
  out += "Rgb { red: ";
  debug_double(out, red);
  out += ", green: ";
  debug_double(out, green);
  out += ", blue: ";
  debug_double(out, blue);
  out += " }";
}

void Hsl::write_debug(std::string& out) const {
  out += "Hsl { hue: ";
  debug_double(out, hue);
  out += ", saturation: ";
  debug_double(out, saturation);
  out += ", luminance: ";
  debug_double(out, luminance);
  out += " }";
}

void Color::write_debug(std::string& out) const {
  out += "Color { rgba: ";
  rgba.write_debug(out);
  out += ", hsla: ";
  if (hsla) {
    out += "Some(";
    hsla->write_debug(out);
    out += ')';
  } else {
    out += "None";
  }
  out += ", alpha: ";
  debug_double(out, stored_alpha);
  out += ", format: ";
  format.write_debug(out);
  out += " }";
}

}  // namespace tovin
