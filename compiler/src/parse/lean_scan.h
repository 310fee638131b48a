#pragma once
// Byte scans behind the parsers' lean paths.
//
// They decide nothing themselves: each caller is a lean path that tests its parser's switch
// (lean_paths_, from shortcuts_on()) before it scans.
//
// They find where a common, plain construct ends in the source bytes, so that its text can be
// taken as it is, or report that the construct needs the full reader. A plain construct's
// text equals its bytes: no escape, interpolation, comment, quote or CR/FF newline (which reads
// as LF) in it.
#include <cstdint>
#include <string_view>

#include "lexer/byte_runs.h"

namespace tovin {

// The end of the name parse_identifier() reads at `at` when it is a run of ASCII name
// characters ("-" and "--" starts included), or `at` when there is none or it holds an escape
// or a non-ASCII character.
[[gnu::always_inline]] inline uint32_t plain_name_end(std::string_view text, uint32_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto size = static_cast<uint32_t>(text.size());
  uint32_t i = at;
  if (i < size && p[i] == '-') ++i;
  if (i < size && p[i] == '-') {
    ++i;
  } else {
    if (i >= size || !byte_runs::has_class(p[i], byte_runs::kNameStart)) return at;
    ++i;
  }
  i = byte_runs::name_end(p, i, size);
  if (i < size && (p[i] == '\\' || p[i] >= 0x80)) return at;
  return i;
}

// As plain_name_end(), and `at` as well when "#{" follows the run: the end of a whole
// identifier that holds no interpolation.
[[gnu::always_inline]] inline uint32_t plain_identifier_end(std::string_view text, uint32_t at) {
  const uint32_t end = plain_name_end(text, at);
  if (end + 1 < text.size() && text[end] == '#' && text[end + 1] == '{') return at;
  return end;
}

// Whether "#{" follows the plain name at `at`, or stands at `at`: a name that goes on with an
// interpolation, which no plain reader takes.
[[gnu::always_inline]] inline bool interpolation_follows_plain_name(std::string_view text, uint32_t at) {
  const uint32_t end = plain_name_end(text, at);
  return end + 1 < text.size() && text[end] == '#' && text[end + 1] == '{';
}

// The position of the "{" that ends the raw selector text at `at`, or `at` when the text up
// to the next "!", ";", "{" or "}" is not plain (it may be a url() too) or there is no "{".
uint32_t plain_selector_end(std::string_view text, uint32_t at);

// The position of the "{" that ends a style rule's selector `.name rest {` which the
// declaration-or-selector reading keeps as its bytes: a "." and a plain name, then no ":"
// and at most one space (no other whitespace) before plain selector text. `at` for any other.
[[gnu::always_inline]] inline uint32_t plain_class_selector_end(std::string_view text, uint32_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto size = static_cast<uint32_t>(text.size());
  if (at + 1 >= size || p[at] != '.' || !byte_runs::has_class(p[at + 1], byte_runs::kNameStart)) return at;
  // Plain text first: it holds no escape or interpolation, and the "{" that ends it stops
  // the name and the space after it, so that what follows reads nothing past it.
  const uint32_t end = plain_selector_end(text, at);
  if (end == at) return at;
  // The name is mostly short: scanned a byte at a time. A non-ASCII character after it
  // leaves the rule to the full reading.
  uint32_t name_end = at + 2;
  while (byte_runs::has_class(p[name_end], byte_runs::kName)) ++name_end;
  if (p[name_end] >= 0x80) return at;
  const uint32_t mid = p[name_end] == ' ' ? name_end + 1 : name_end;
  if (p[mid] == ':' || byte_runs::has_class(p[mid], byte_runs::kAnyWhitespace)) return at;
  return end;
}

// The position after the ")" of a call at `at` whose name is plain (a namespace before it
// included) and whose arguments hold no parenthesis, string, comment, escape, interpolation,
// non-ASCII byte or statement end, so that reading it nests nothing more; `at` for any other.
inline uint32_t plain_flat_call_end(std::string_view text, uint32_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto size = static_cast<uint32_t>(text.size());
  if (at >= size || !byte_runs::has_class(p[at], byte_runs::kNameStart)) return at;
  uint32_t i = byte_runs::name_end(p, at + 1, size);
  if (i + 1 < size && p[i] == '.' && byte_runs::has_class(p[i + 1], byte_runs::kNameStart)) {
    i = byte_runs::name_end(p, i + 2, size);
  }
  if (i >= size || p[i] != '(') return at;
  for (++i; i < size && p[i] != ')'; ++i) {
    switch (p[i]) {
      case '(': case '"': case '\'': case '#': case '/': case '\\': case '{': case '}': case ';': case '!':
      case '\r': case '\f':
        return at;
      default:
        if (p[i] >= 0x80) return at;
    }
  }
  return i < size ? i + 1 : at;
}

// The end of the spaces, tabs and LFs at `at`.
[[gnu::always_inline]] inline uint32_t plain_whitespace_end(std::string_view text, uint32_t at) {
  return byte_runs::whitespace_end(reinterpret_cast<const unsigned char*>(text.data()), at,
                                   static_cast<uint32_t>(text.size()), byte_runs::kBlank | byte_runs::kLineFeed);
}

// The end of the whitespace of every kind at `at`, as whitespace_without_comments() skips it.
[[gnu::always_inline]] inline uint32_t any_whitespace_end(std::string_view text, uint32_t at) {
  return byte_runs::whitespace_end(reinterpret_cast<const unsigned char*>(text.data()), at,
                                   static_cast<uint32_t>(text.size()), byte_runs::kAnyWhitespace);
}

}  // namespace tovin
