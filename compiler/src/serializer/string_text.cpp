// Quoted and unquoted string text.
#include <cstring>

#include "serializer/line_feed.h"
#include "serializer/serializer.h"
#include "utils/css_quoted_string.h"

namespace tovin {

void Serializer::write_quoted_string(std::string_view text, bool force_double) {
  append_css_quoted_string(buffer, text, force_double);
}

void Serializer::write_unquoted_string(std::string_view text) {
  // Most texts are short words: look for a line feed without the call.
  if (text.size() <= 16 && !contains_line_feed(text)) {
    buffer += text;
    return;
  }
  size_t i = 0;
  while (i < text.size()) {
    const void* found = std::memchr(text.data() + i, '\n', text.size() - i);
    if (!found) {
      buffer.append(text.data() + i, text.size() - i);
      return;
    }
    size_t lf = static_cast<const char*>(found) - text.data();
    buffer.append(text.data() + i, lf - i);
    // The line feed becomes a space; the spaces after it go, and a further line feed in the
    // same run writes a space of its own.
    i = lf;
    while (i < text.size() && (text[i] == '\n' || text[i] == ' ')) {
      if (text[i] == '\n') buffer += ' ';
      ++i;
    }
  }
}

}  // namespace tovin
