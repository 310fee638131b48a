#include "parse/lean_scan.h"

namespace tovin {
namespace {

constexpr bool lean_scan_is_letter(unsigned char b) { return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z'); }
constexpr bool lean_scan_is_name_byte(unsigned char b) {
  return lean_scan_is_letter(b) || (b >= '0' && b <= '9') || b == '-' || b == '_';
}
constexpr unsigned char lean_scan_lower(unsigned char b) { return b >= 'A' && b <= 'Z' ? b + ('a' - 'A') : b; }

struct NameBytes {
  bool is_name[256] = {};
  constexpr NameBytes() {
    for (int b = 0; b < 256; ++b) is_name[b] = lean_scan_is_name_byte(static_cast<unsigned char>(b));
  }
};
constexpr NameBytes kNameBytes;

// Bytes that end raw selector text or make it other than its bytes.
struct SelectorStops {
  bool stop[256] = {};
  constexpr SelectorStops() {
    for (unsigned char b : {'#', '\\', '"', '\'', '/', '\r', '\f', '!', ';', '{', '}', 'u', 'U'}) stop[b] = true;
  }
};
constexpr SelectorStops kSelectorStops;

}  // namespace

uint32_t plain_identifier_end(std::string_view text, uint32_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto size = static_cast<uint32_t>(text.size());
  uint32_t i = at;
  if (i < size && p[i] == '-') ++i;
  if (i < size && p[i] == '-') {
    ++i;
  } else {
    if (i >= size || !(lean_scan_is_letter(p[i]) || p[i] == '_')) return at;
    ++i;
  }
  while (i < size && kNameBytes.is_name[p[i]]) ++i;
  if (i < size && (p[i] == '\\' || p[i] >= 0x80 || (p[i] == '#' && i + 1 < size && p[i + 1] == '{'))) return at;
  return i;
}

uint32_t plain_selector_end(std::string_view text, uint32_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto size = static_cast<uint32_t>(text.size());
  for (uint32_t i = at; i < size; ++i) {
    const unsigned char b = p[i];
    if (!kSelectorStops.stop[b]) continue;
    if (b == '{') return i;
    if (b == 'u' || b == 'U') {
      // Only "url(" is read other than as its bytes.
      if (i + 3 < size && lean_scan_lower(p[i + 1]) == 'r' && lean_scan_lower(p[i + 2]) == 'l' && p[i + 3] == '(') {
        return at;
      }
      continue;
    }
    return at;
  }
  return at;
}

uint32_t plain_whitespace_end(std::string_view text, uint32_t at) {
  const auto size = static_cast<uint32_t>(text.size());
  while (at < size && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n')) ++at;
  return at;
}

}  // namespace tovin
