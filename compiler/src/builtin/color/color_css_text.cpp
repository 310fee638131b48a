/*
 * Builds the strings that colour functions hand back in place of a colour: an ARGB hex text, a
 * plain filter call, and the test that recognises a filter argument. The functions share no state;
 * each works from its arguments alone.
 */
#include "builtin/color/color_css_text.h"

#include "builtin/color/color_space.h"
#include "value/color.h"
#include "value/number.h"

namespace tovin {
namespace {

void color_css_text_hex_byte(std::string& out, double byte_value) {
  constexpr char kUpperHexDigits[] = "0123456789ABCDEF";
  // Clamped first, so a NaN (which clamps to 255) never reaches the cast.
  auto byte = static_cast<unsigned>(clamp_color_value(byte_value, 0, 255));
  out += kUpperHexDigits[byte >> 4];
  out += kUpperHexDigits[byte & 0xf];
}

bool color_css_text_is_ascii_letter(char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }

}  // namespace

std::string ie_hex_text(const Color& color) {
  std::string out;
  out.reserve(9);
  out += '#';
  // Alpha comes first and is scaled to a byte: 0.5 gives 127.5, which rounds to 128 and prints as
  // 80.
  color_css_text_hex_byte(out, fuzzy_round(color.alpha() * 255));
  color_css_text_hex_byte(out, round_channel(color.red()));
  color_css_text_hex_byte(out, round_channel(color.green()));
  color_css_text_hex_byte(out, round_channel(color.blue()));
  return out;
}

bool is_ie_filter_argument(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && color_css_text_is_ascii_letter(text[i])) ++i;
  // A name is required, so "=50" is refused while "opacity =50" passes; whatever follows the "="
  // is not looked at.
  if (i == 0) return false;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
  return i < text.size() && text[i] == '=';
}

std::string css_filter_call_text(std::string_view name, const SassNumber& number) {
  std::string out(name);
  out += '(';
  FuzzyFloat::write_text(out, number.value(), false);
  number.unit.write_text(out);
  out += ')';
  return out;
}

}  // namespace tovin
