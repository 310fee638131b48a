#pragma once
// Byte scans behind the parsers' lean paths.
//
// They find where a common, plain construct ends in the source bytes, so that its text can be
// taken as it is, or report that the construct needs the full reader. A plain construct's
// text equals its bytes: no escape, interpolation, comment, quote or CR/FF newline (which reads
// as LF) in it.
#include <cstdint>
#include <string_view>

namespace tovin {

namespace lean_scan_bytes {
constexpr bool is_letter(unsigned char b) { return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z'); }
// ASCII letters, digits, "-" and "_".
struct NameBytes {
  bool is_name[256] = {};
  constexpr NameBytes() {
    for (int b = 0; b < 256; ++b) {
      const auto c = static_cast<unsigned char>(b);
      is_name[b] = is_letter(c) || (c >= '0' && c <= '9') || c == '-' || c == '_';
    }
  }
};
inline constexpr NameBytes kNameBytes{};
}  // namespace lean_scan_bytes

// The end of the name parse_identifier() reads at `at` when it is a run of ASCII name
// characters ("-" and "--" starts included), or `at` when there is none or it holds an escape
// or a non-ASCII character.
inline uint32_t plain_name_end(std::string_view text, uint32_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto size = static_cast<uint32_t>(text.size());
  uint32_t i = at;
  if (i < size && p[i] == '-') ++i;
  if (i < size && p[i] == '-') {
    ++i;
  } else {
    if (i >= size || !(lean_scan_bytes::is_letter(p[i]) || p[i] == '_')) return at;
    ++i;
  }
  while (i < size && lean_scan_bytes::kNameBytes.is_name[p[i]]) ++i;
  if (i < size && (p[i] == '\\' || p[i] >= 0x80)) return at;
  return i;
}

// As plain_name_end(), and `at` as well when "#{" follows the run: the end of a whole
// identifier that holds no interpolation.
inline uint32_t plain_identifier_end(std::string_view text, uint32_t at) {
  const uint32_t end = plain_name_end(text, at);
  if (end + 1 < text.size() && text[end] == '#' && text[end + 1] == '{') return at;
  return end;
}

// The position of the "{" that ends the raw selector text at `at`, or `at` when the text up
// to the next "!", ";", "{" or "}" is not plain (it may be a url() too) or there is no "{".
uint32_t plain_selector_end(std::string_view text, uint32_t at);

// The end of the spaces, tabs and LFs at `at`.
inline uint32_t plain_whitespace_end(std::string_view text, uint32_t at) {
  const auto size = static_cast<uint32_t>(text.size());
  while (at < size && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n')) ++at;
  return at;
}

}  // namespace tovin
