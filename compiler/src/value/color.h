#pragma once
// Colour values: channels, the hue, saturation and lightness they came from, and their print form.
#include <optional>
#include <string>
#include <variant>

#include "utils/rc.h"
#include "utils/small_block_pool.h"

namespace tovin {

// How a colour is printed: as rgb(), as hsl(), as exactly the text it was written as, or in
// the form the serializer picks.
class ColorFormat {
 public:
  enum class Kind : uint8_t { Rgb, Hsl, Literal, Infer };

  ColorFormat() = default;
  ColorFormat(Kind kind) : kind_(kind) {}
  static ColorFormat rgb() { return ColorFormat(Kind::Rgb); }
  static ColorFormat hsl() { return ColorFormat(Kind::Hsl); }
  static ColorFormat infer() { return ColorFormat(Kind::Infer); }
  static ColorFormat literal(std::string text) {
    ColorFormat f(Kind::Literal);
    f.text_ = std::move(text);
    return f;
  }

  Kind kind() const { return kind_; }
  // The text of a Literal format (empty otherwise).
  const std::string& literal_text() const { return text_; }

  friend bool operator==(const ColorFormat&, const ColorFormat&) = default;
  void write_debug(std::string& out) const;

 private:
  Kind kind_ = Kind::Infer;
  std::string text_;
};

struct Rgb {
  double red = 0;
  double green = 0;
  double blue = 0;
  void write_debug(std::string& out) const;
};

struct Hsl {
  double hue = 0;         // degrees
  double saturation = 0;  // 0..1
  double luminance = 0;   // 0..1
  void write_debug(std::string& out) const;
};

// A colour: channels on 0..255 (neither rounded nor clamped), the hue/saturation/lightness it
// was made from if any, alpha (a fraction, or on 0..255 for named colours: read it through
// `alpha()`), and its print form. Shared through `Rc<const Color>` and never changed.
struct Color : PooledRcObject {
  Rgb rgba;
  std::optional<Hsl> hsla;
  double stored_alpha = 1;
  ColorFormat format;

  Color() = default;
  Color(Rgb rgb, double alpha, ColorFormat fmt = {})
      : rgba(rgb), stored_alpha(alpha), format(std::move(fmt)) {}
  Color(Rgb rgb, Hsl hsl, double alpha, ColorFormat fmt = {})
      : rgba(rgb), hsla(hsl), stored_alpha(alpha), format(std::move(fmt)) {}

  double red() const { return rgba.red; }
  double green() const { return rgba.green; }
  double blue() const { return rgba.blue; }
  // Alpha as a fraction: a stored alpha above 1 is on the 0..255 scale.
  double alpha() const { return stored_alpha > 1 ? stored_alpha / 255 : stored_alpha; }
  // Degrees in [0, 360) from the channels, or the stored hue.
  double hue() const;
  // Percent; from the channels unrounded, or the stored saturation × 100.
  double saturation() const;
  // Percent; from the channels rounded to a whole number, or the stored luminance × 100.
  double lightness() const;

  // Channel-wise fuzzy equality (values at or above a channel's maximum match); hue,
  // saturation, lightness and format play no part.
  bool equals(const Color& other) const;

  void write_debug(std::string& out) const;
};

using ColorPtr = Rc<const Color>;

}  // namespace tovin
