#pragma once
// Debug text of strings: quoted, with backslash escapes.
#include <string>
#include <string_view>

namespace tovin {

// Appends the text in double quotes with backslash escapes, the form every debug text uses
// for strings.
void debug_quoted(std::string& out, std::string_view text);

// The same, as a text of its own (for log lines).
inline std::string debug_quoted_text(std::string_view text) {
  std::string out;
  debug_quoted(out, text);
  return out;
}

}  // namespace tovin
