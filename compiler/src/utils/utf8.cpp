#include "utils/utf8.h"

#include <cstring>

namespace tovin {

size_t find_invalid_utf8(std::string_view text) {
  const auto* begin = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = begin + text.size();
  const auto* p = begin;
  while (p < end) {
    // Skip ASCII eight bytes at a time: the common case for stylesheets.
    while (end - p >= 8) {
      uint64_t word;
      std::memcpy(&word, p, 8);
      if (word & 0x8080808080808080ULL) break;
      p += 8;
    }
    if (p == end) break;
    uint32_t cp;
    uint32_t len = decode_utf8(p, end, cp);
    if (len == 0) return static_cast<size_t>(p - begin);
    p += len;
  }
  return std::string_view::npos;
}

}  // namespace tovin
