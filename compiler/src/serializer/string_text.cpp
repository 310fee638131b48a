// Quoted and unquoted string text.
#include <cstring>

#include "serializer/serializer.h"

namespace tovin {
namespace {

bool is_hex_digit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

void Serializer::write_quoted_string(std::string_view text, bool force_double) {
  // A text holding both quote kinds is written in forced double quotes; deciding that up front
  // lets the text go straight into the buffer in one pass.
  bool has_double = text.find('"') != std::string_view::npos;
  if (!force_double && has_double && text.find('\'') != std::string_view::npos) force_double = true;
  char quote = force_double || !has_double ? '"' : '\'';

  buffer.reserve(buffer.size() + text.size() + 2);
  buffer += quote;
  size_t run = 0;  // start of the bytes not yet copied
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    bool escape_quote = c == '"' && force_double;
    bool control = c < 0x20 && c != '\t';
    if (!escape_quote && !control && c != '\\') continue;
    buffer.append(text.data() + run, i - run);
    run = i + 1;
    if (c == '\\') {
      buffer += "\\\\";
    } else if (escape_quote) {
      buffer += "\\\"";
    } else {
      buffer += '\\';
      if (c >= 0x10) buffer += "0123456789abcdef"[c >> 4];
      buffer += "0123456789abcdef"[c & 0xf];
      // A following hex digit or blank would otherwise read as part of the escape.
      if (i + 1 < text.size()) {
        char next = text[i + 1];
        if (is_hex_digit(next) || next == ' ' || next == '\t') buffer += ' ';
      }
    }
  }
  buffer.append(text.data() + run, text.size() - run);
  buffer += quote;
}

void Serializer::write_unquoted_string(std::string_view text) {
  // Most texts are short words: look for a line feed without the call.
  if (text.size() <= 16) {
    bool plain = true;
    for (char c : text) plain &= c != '\n';
    if (plain) {
      buffer += text;
      return;
    }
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
