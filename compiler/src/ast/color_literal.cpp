/*
 * Converts a colour literal to a Color, which also supplies the literal's debug text.
 */
#include "ast/color_literal.h"

#include "value/color.h"

namespace tovin {

ColorPtr ColorLiteral::to_color() const {
  // Copies the text, so the Color doesn't depend on the tree's storage.
  return ColorPtr::make(Rgb{double(red), double(green), double(blue)}, stored_alpha(),
                        ColorFormat::literal(std::string(text)));
}

void ColorLiteral::write_debug(std::string& out) const { to_color()->write_debug(out); }

}  // namespace tovin
