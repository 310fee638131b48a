#pragma once
#include <string>
#include <string_view>

#include "utils/rc.h"

namespace tovin {

struct Color;

// A colour literal (a hex colour or a colour name) as the parser read it: channels on 0..255,
// alpha as `Color` stores it (a fraction, or on 0..255 for named colours), and the text it was
// written as, which lives where the tree does. It holds no shared record, so it can live in
// an arena; the evaluator turns it into a `Color` with to_color().
struct ColorLiteral {
  double red = 0;
  double green = 0;
  double blue = 0;
  double stored_alpha = 1;
  std::string_view text;

  // Alpha as a fraction.
  double alpha() const { return stored_alpha > 1 ? stored_alpha / 255 : stored_alpha; }
  // The colour, printed as the text it was written as.
  Rc<const Color> to_color() const;

  // The colour's debug text.
  void write_debug(std::string& out) const;
};

}  // namespace tovin
