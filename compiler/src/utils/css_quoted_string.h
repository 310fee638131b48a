#pragma once
// The CSS text of a quoted string, shared by the value writer and the selector writer.
#include <string_view>

#include "utils/chars.h"

namespace tovin {

// Appends the text in quotes to `out` (a std::string or the serializer's buffer): double quotes
// unless it holds a double quote and no single quote; with both kinds (or `force_double`)
// double quotes with its double quotes escaped. Backslashes are doubled and control bytes
// other than tab written as hex escapes.
template <class Out>
void append_css_quoted_string(Out& out, std::string_view text, bool force_double = false) {
  // A text holding both quote kinds is written in forced double quotes; deciding that up front
  // lets the text go straight into the buffer in one pass.
  const bool has_double = text.find('"') != std::string_view::npos;
  if (!force_double && has_double && text.find('\'') != std::string_view::npos) force_double = true;
  const char quote = force_double || !has_double ? '"' : '\'';

  out.reserve(out.size() + text.size() + 2);
  out += quote;
  size_t run = 0;  // start of the bytes not yet copied
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const bool escape_quote = c == '"' && force_double;
    const bool control = c < 0x20 && c != '\t';
    if (!escape_quote && !control && c != '\\') continue;
    out.append(text.data() + run, i - run);
    run = i + 1;
    if (c == '\\') {
      out += std::string_view("\\\\");
    } else if (escape_quote) {
      out += std::string_view("\\\"");
    } else {
      out += '\\';
      if (c >= 0x10) out += "0123456789abcdef"[c >> 4];
      out += "0123456789abcdef"[c & 0xf];
      // A following hex digit or blank would otherwise read as part of the escape.
      if (i + 1 < text.size()) {
        const auto next = static_cast<unsigned char>(text[i + 1]);
        if (is_hex_digit(next) || next == ' ' || next == '\t') out += ' ';
      }
    }
  }
  out.append(text.data() + run, text.size() - run);
  out += quote;
}

}  // namespace tovin
