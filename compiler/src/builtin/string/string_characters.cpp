/*
 * Finds character boundaries by skipping UTF-8 continuation bytes; it does not check that the text
 * is valid.
 */
#include "builtin/string/string_characters.h"

namespace tovin {

namespace {

bool string_is_continuation_byte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

size_t string_character_count(std::string_view text) {
  size_t count = 0;
  for (char c : text) count += !string_is_continuation_byte(c);
  return count;
}

// "aéb" gives 0, 1 and 3 for its characters, then 4.
size_t string_character_offset(std::string_view text, size_t index) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (string_is_continuation_byte(text[i])) continue;
    if (index == 0) return i;
    --index;
  }
  return text.size();
}

}  // namespace tovin
