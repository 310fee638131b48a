/*
 * Scans raw selector text for its opening "{", returning the start position where the full reader
 * must take over.
 */
#include "parse/lean_scan.h"

namespace tovin {
namespace {

constexpr unsigned char lean_scan_lower(unsigned char b) { return b >= 'A' && b <= 'Z' ? b + ('a' - 'A') : b; }

}  // namespace

uint32_t plain_selector_end(std::string_view text, uint32_t at) {
  const auto* begin = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char* end = begin + text.size();
  const auto size = static_cast<uint32_t>(text.size());
  for (uint32_t i = at;; ++i) {
    i = byte_runs::selector_stop(begin, i, size);
    if (i >= size) return at;
    const unsigned char* p = begin + i;
    // A "{" right at the start also returns `at`, so callers see it as not plain.
    if (*p == '{') return i;
    if (*p != 'u' && *p != 'U') return at;
    // Only "url(" is read other than as its bytes.
    if (end - p > 3 && lean_scan_lower(p[1]) == 'r' && lean_scan_lower(p[2]) == 'l' && p[3] == '(') return at;
  }
}

}  // namespace tovin
