// Colours as names, hex, rgb(), hsl() or their literal text.
#include <cmath>
#include <string_view>

#include "serializer/serializer.h"
#include "utils/shortcuts.h"
#include "value/color.h"
#include "value/color_names.h"
#include "value/fuzzy_float.h"

namespace tovin {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// The channel rounded half away from zero and clamped to a byte, for the name lookup and the
// hex digits. In [0, 255) the whole part and the fraction left over are exact, so this is
// std::round without the library call; below 0 (and NaN) the rounded channel is at most 0.
uint8_t rounded_byte(double x) {
  if (x >= 0 && x < 255) {
    int whole = static_cast<int>(x);
    return static_cast<uint8_t>(whole + (x - whole >= 0.5 ? 1 : 0));
  }
  return x >= 255 ? 255 : 0;
}

// The channel allows the short hex form: it rounds to at most 255, and its byte has two equal
// hex digits.
bool shortens(double x, uint8_t b) { return !(x >= 255.5) && (b >> 4) == (b & 0xf); }

// The channel rounded, as rgb() writes it.
//
// Shortcut: in [0, 256) it rounds to a whole number of at most three digits, written straight,
// beside the general number writer (`write_number_text` of the rounded channel), which takes
// every other channel and, with the switch off, all of them; both write the same digits.
// Compared by compiler/tests/serializer/value_serializer_test.cpp and the differential test
// (compiler/tests/differential/).
void write_rgb_channel(Serializer& out, double x) {
  if (shortcuts_on() && x >= 0 && x < 256) {
    auto v = static_cast<unsigned>(x);
    v += x - v >= 0.5 ? 1 : 0;
    char* p = out.buffer.reserve_tail(3);
    if (v >= 100) *p++ = static_cast<char>('0' + v / 100);
    if (v >= 10) *p++ = static_cast<char>('0' + v / 10 % 10);
    *p++ = static_cast<char>('0' + v % 10);
    out.buffer.commit(p);
    return;
  }
  out.write_number_text(std::round(x));
}

void write_long_hex(OutputBuffer& out, uint8_t r, uint8_t g, uint8_t b) {
  char* p = out.reserve_tail(7);
  p[0] = '#';
  p[1] = kHexDigits[r >> 4];
  p[2] = kHexDigits[r & 0xf];
  p[3] = kHexDigits[g >> 4];
  p[4] = kHexDigits[g & 0xf];
  p[5] = kHexDigits[b >> 4];
  p[6] = kHexDigits[b & 0xf];
  out.commit(p + 7);
}

}  // namespace

void Serializer::write_color(const Color& color) {
  // Most colours are exactly opaque: the fuzzy comparison only for the rest.
  bool opaque = color.alpha() == 1 || fuzzy_equals(color.alpha(), 1);
  if (compressed()) {
    if (!opaque) {
      write_rgb_color(color);
      return;
    }
    uint8_t r = rounded_byte(color.red()), g = rounded_byte(color.green()), b = rounded_byte(color.blue());
    bool is_short = shortens(color.red(), r) && shortens(color.green(), g) && shortens(color.blue(), b);
    std::string_view name = color_name_for(r, g, b);
    // A name no longer than the hex form wins, a tie included.
    if (!name.empty() && name.size() <= (is_short ? 4u : 7u)) {
      buffer += name;
    } else if (is_short) {
      char* p = buffer.reserve_tail(4);
      p[0] = '#';
      p[1] = kHexDigits[r & 0xf];
      p[2] = kHexDigits[g & 0xf];
      p[3] = kHexDigits[b & 0xf];
      buffer.commit(p + 4);
    } else {
      write_long_hex(buffer, r, g, b);
    }
    return;
  }
  switch (color.format.kind()) {
    case ColorFormat::Kind::Infer: {
      if (!opaque) {
        write_rgb_color(color);
        return;
      }
      uint8_t r = rounded_byte(color.red()), g = rounded_byte(color.green()), b = rounded_byte(color.blue());
      std::string_view name = color_name_for(r, g, b);
      if (!name.empty()) {
        buffer += name;
      } else {
        write_long_hex(buffer, r, g, b);
      }
      return;
    }
    case ColorFormat::Kind::Rgb:
      write_rgb_color(color);
      return;
    case ColorFormat::Kind::Hsl:
      write_hsl_color(color);
      return;
    case ColorFormat::Kind::Literal:
      buffer += color.format.literal_text();
      return;
  }
}

void Serializer::write_rgb_color(const Color& color) {
  double alpha = color.alpha();
  bool opaque = fuzzy_equals(alpha, 1);
  buffer += opaque ? "rgb(" : "rgba(";
  write_rgb_channel(*this, color.red());
  buffer += ',';
  write_optional_space();
  write_rgb_channel(*this, color.green());
  buffer += ',';
  write_optional_space();
  write_rgb_channel(*this, color.blue());
  if (!opaque) {
    buffer += ',';
    write_optional_space();
    write_number_text(alpha);
  }
  buffer += ')';
}

// Only reached in the expanded style; the numbers are written unrounded.
void Serializer::write_hsl_color(const Color& color) {
  double alpha = color.alpha();
  bool opaque = fuzzy_equals(alpha, 1);
  buffer += opaque ? "hsl(" : "hsla(";
  write_number_text(color.hue());
  buffer += "deg, ";
  write_number_text(color.saturation());
  buffer += "%, ";
  write_number_text(color.lightness());
  buffer += '%';
  if (!opaque) {
    buffer += ", ";
    write_number_text(alpha);
  }
  buffer += ')';
}

}  // namespace tovin
