#pragma once
// Character classes over code points, shared by the lexer, the parsers and the writers.
#include <cstdint>
#include <string>

namespace tovin {

// Character classes over code points. None of them holds for the lexer's end marker
// (U+110000), so a test at the end of input is always false.

constexpr bool is_ascii_digit(uint32_t ch) { return ch >= '0' && ch <= '9'; }
constexpr bool is_ascii_letter(uint32_t ch) { return (ch | 0x20) >= 'a' && (ch | 0x20) <= 'z'; }
constexpr uint32_t ascii_to_lower(uint32_t ch) { return ch >= 'A' && ch <= 'Z' ? ch + 0x20 : ch; }

// "_", an ASCII letter, or any non-ASCII scalar value.
constexpr bool is_name_start(uint32_t ch) {
  return ch == '_' || is_ascii_letter(ch) || (ch >= 0x80 && ch <= 0x10FFFF);
}
// A name start, an ASCII digit or "-".
constexpr bool is_name(uint32_t ch) { return is_name_start(ch) || is_ascii_digit(ch) || ch == '-'; }

constexpr bool is_hex_digit(uint32_t ch) {
  return is_ascii_digit(ch) || ((ch | 0x20) >= 'a' && (ch | 0x20) <= 'f');
}
// The value 0-15 of a character known to be a hexadecimal digit (0 for any other).
constexpr uint32_t hex_char_value(uint32_t ch) {
  if (is_ascii_digit(ch)) return ch - '0';
  if ((ch | 0x20) >= 'a' && (ch | 0x20) <= 'f') return (ch | 0x20) - 'a' + 10;
  return 0;
}

// Equality, with ASCII letters folded to lower case unless case_sensitive.
constexpr bool chars_match(bool case_sensitive, uint32_t a, uint32_t b) {
  return case_sensitive ? a == b : ascii_to_lower(a) == ascii_to_lower(b);
}

// Tab, newline, space: whitespace in SCSS and plain CSS, and what may end a hexadecimal
// escape inside an identifier.
constexpr bool is_whitespace(uint32_t ch) { return ch == ' ' || ch == '\t' || ch == '\n'; }
// Tab and space: whitespace within a statement of the indented syntax.
constexpr bool is_space_or_tab(uint32_t ch) { return ch == ' ' || ch == '\t'; }
// Tab, newline, form feed, carriage return, space: the CSS whitespace set, as used after a
// code-point escape and after "!".
constexpr bool is_css_whitespace(uint32_t ch) {
  return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\f' || ch == '\r';
}

// The lower-case hexadecimal character of a digit 0..15.
constexpr char hex_digit_char(unsigned d) { return static_cast<char>(d < 10 ? '0' + d : 'a' + (d - 10)); }

// Appends the value in lower-case hexadecimal without leading zeros ("0" for 0).
void append_lower_hex(std::string& out, uint32_t value);

}  // namespace tovin
