#include "utils/utf8.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tovin {
namespace {

// Where the run of ASCII bytes at p ends, 64 bytes at a time as long as they last: every source
// is checked whole before it is lexed, and stylesheets are mostly ASCII. At most 63 bytes of
// the run may be left for the caller's narrower steps.
const unsigned char* skip_wide_ascii_blocks(const unsigned char* p, const unsigned char* end) {
#if defined(__SSE2__)
  while (end - p >= 64) {
    const auto* v = reinterpret_cast<const __m128i*>(p);
    const __m128i any = _mm_or_si128(_mm_or_si128(_mm_loadu_si128(v), _mm_loadu_si128(v + 1)),
                                     _mm_or_si128(_mm_loadu_si128(v + 2), _mm_loadu_si128(v + 3)));
    if (_mm_movemask_epi8(any) != 0) break;
    p += 64;
  }
#else
  (void)end;
#endif
  return p;
}

}  // namespace

size_t find_invalid_utf8(std::string_view text) {
  const auto* begin = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = begin + text.size();
  const auto* p = begin;
  while (p < end) {
    p = skip_wide_ascii_blocks(p, end);
    // Skip ASCII eight bytes at a time: the common case for stylesheets.
    while (end - p >= 8) {
      uint64_t word;
      std::memcpy(&word, p, 8);
      if (word & 0x8080808080808080ULL) break;
      p += 8;
    }
    if (p == end) break;
    // A run of non-ASCII characters is decoded through, not tested for ASCII at each of them.
    do {
      uint32_t cp;
      const uint32_t len = decode_utf8(p, end, cp);
      if (len == 0) return static_cast<size_t>(p - begin);
      p += len;
    } while (p < end && *p >= 0x80);
  }
  return std::string_view::npos;
}

}  // namespace tovin
