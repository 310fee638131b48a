/*
 * Turns a double into text that reads as a float.
 */
#include "utils/debug_double.h"

#include <charconv>
#include <string_view>

namespace tovin {

void debug_double(std::string& out, double value) {
  if (value != value) {
    out += "NaN";
    return;
  }
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  std::string_view text(buf, static_cast<size_t>(r.ptr - buf));
  out += text;
  // Exponents and "inf" take no suffix: 1e+30 stays, 255 becomes "255.0".
  if (text.find_first_of(".eni") == std::string_view::npos) out += ".0";
}

}  // namespace tovin
