#pragma once
// A colour literal of the syntax tree: its channels as bytes and the text it was written as.
#include <cstdint>
#include <string>
#include <string_view>

#include "utils/rc.h"

namespace tovin {

struct Color;

// A colour literal (a hex colour or a colour name) as the parser read it. Its channels are
// whole numbers on 0..255 and its alpha a multiple of 1/255, so bytes hold them exactly; the
// text it was written as lives where the tree does. It holds no shared record, so it can live
// in an arena; the evaluator turns it into a `Color` with to_color().
struct ColorLiteral {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  uint8_t alpha_byte = 255;
  // A colour name: `Color` keeps a name's alpha on the 0..255 scale, a hex colour's as a
  // fraction.
  bool is_name = false;
  std::string_view text;

  // Alpha as a fraction.
  double alpha() const { return alpha_byte / 255.0; }
  // Alpha as `Color` stores it.
  double stored_alpha() const { return is_name ? double(alpha_byte) : alpha(); }
  // The colour, printed as the text it was written as.
  Rc<const Color> to_color() const;

  // The colour's debug text.
  void write_debug(std::string& out) const;
};

}  // namespace tovin
