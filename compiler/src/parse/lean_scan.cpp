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
  const auto* begin = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char* end = begin + text.size();
  for (const unsigned char* p = begin + at;; ++p) {
    while (p < end && !kSelectorStops.stop[*p]) ++p;
    if (p >= end) return at;
    if (*p == '{') return static_cast<uint32_t>(p - begin);
    if (*p != 'u' && *p != 'U') return at;
    // Only "url(" is read other than as its bytes.
    if (end - p > 3 && lean_scan_lower(p[1]) == 'r' && lean_scan_lower(p[2]) == 'l' && p[3] == '(') return at;
  }
}

}  // namespace tovin
