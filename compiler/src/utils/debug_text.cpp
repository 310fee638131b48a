/*
 * Quotes a string byte by byte, escaping quotes, backslashes and control bytes.
 */
#include "utils/debug_text.h"

#include <charconv>

namespace tovin {

void debug_quoted(std::string& out, std::string_view text) {
  out += '"';
  for (char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\0': out += "\\0"; break;
      default:
        // Without the cast, UTF-8 bytes would be negative where char is signed and land here.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
          char buf[4];
          auto r = std::to_chars(buf, buf + sizeof buf, static_cast<unsigned char>(c), 16);
          out += "\\u{";
          out.append(buf, static_cast<size_t>(r.ptr - buf));
          out += '}';
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

}  // namespace tovin
