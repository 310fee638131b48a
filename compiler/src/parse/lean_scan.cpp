#include "parse/lean_scan.h"

namespace tovin {
namespace {

constexpr unsigned char lean_scan_lower(unsigned char b) { return b >= 'A' && b <= 'Z' ? b + ('a' - 'A') : b; }

// Bytes that end raw selector text or make it other than its bytes.
struct SelectorStops {
  bool stop[256] = {};
  constexpr SelectorStops() {
    for (unsigned char b : {'#', '\\', '"', '\'', '/', '\r', '\f', '!', ';', '{', '}', 'u', 'U'}) stop[b] = true;
  }
};
constexpr SelectorStops kSelectorStops;

}  // namespace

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

}  // namespace tovin
