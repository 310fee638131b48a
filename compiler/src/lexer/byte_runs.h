#pragma once
// Byte classes and the scans for runs of them that the lexer and the parsers' lean paths
// share. A run is found 16 bytes at a time with SSE2 (which every x86-64 has) and one byte
// at a time elsewhere; both give the same end.
#include <cstdint>
#include <initializer_list>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tovin::byte_runs {

// The classes of a byte, as bits of kByteClasses.
inline constexpr uint8_t kBlank = 0x01;       // space, tab
inline constexpr uint8_t kLineFeed = 0x02;    // LF
inline constexpr uint8_t kOtherBreak = 0x04;  // CR, FF: each reads as a newline
inline constexpr uint8_t kNameStart = 0x08;   // an ASCII letter, "_"
inline constexpr uint8_t kName = 0x10;        // an ASCII letter, digit, "-", "_"
// What ends raw selector text, or makes it other than its bytes: "!", ";", "{", "}", the
// starts of escapes, interpolation, comments and strings, CR and FF, and "u" (of "url(").
inline constexpr uint8_t kSelectorStop = 0x20;
// ASCII other than CR and FF: a character that is the byte itself, one byte long.
inline constexpr uint8_t kPlainAscii = 0x40;
inline constexpr uint8_t kAnyWhitespace = kBlank | kLineFeed | kOtherBreak;

struct ByteClasses {
  uint8_t of[256] = {};
  constexpr ByteClasses() {
    for (int b = 0; b < 0x80; ++b) of[b] = kPlainAscii;
    at(' ') |= kBlank;
    at('\t') |= kBlank;
    at('\n') |= kLineFeed;
    at('\r') = at('\f') = kOtherBreak | kSelectorStop;
    for (int b = 'a'; b <= 'z'; ++b) {
      of[b] |= kNameStart | kName;
      of[b - 'a' + 'A'] |= kNameStart | kName;
    }
    for (int b = '0'; b <= '9'; ++b) of[b] |= kName;
    at('_') |= kNameStart | kName;
    at('-') |= kName;
    for (unsigned char b : {'#', '\\', '"', '\'', '/', '!', ';', '{', '}', 'u', 'U'}) of[b] |= kSelectorStop;
  }

 private:
  // A char literal's entry: a char index may be negative where char is signed.
  constexpr uint8_t& at(unsigned char b) { return of[b]; }
};
inline constexpr ByteClasses kByteClasses{};

constexpr bool has_class(unsigned char b, uint8_t classes) { return (kByteClasses.of[b] & classes) != 0; }

#if defined(__SSE2__)
namespace sse2 {
inline __m128i load(const unsigned char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline __m128i equal(__m128i v, char b) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(b)); }
// The lanes whose byte lies in lo..hi, by a signed compare after moving lo to -128.
inline __m128i in_range(__m128i v, unsigned char lo, unsigned char hi) {
  const __m128i shifted = _mm_add_epi8(v, _mm_set1_epi8(static_cast<char>(0x80 - lo)));
  return _mm_cmplt_epi8(shifted, _mm_set1_epi8(static_cast<char>(-128 + (hi - lo) + 1)));
}
// The lanes of the whitespace classes asked for (a subset of kAnyWhitespace).
inline __m128i whitespace_lanes(__m128i v, uint8_t classes) {
  __m128i m = _mm_setzero_si128();
  if (classes & kBlank) m = _mm_or_si128(equal(v, ' '), equal(v, '\t'));
  if (classes & kLineFeed) m = _mm_or_si128(m, equal(v, '\n'));
  if (classes & kOtherBreak) m = _mm_or_si128(m, in_range(v, '\f', '\r'));
  return m;
}
inline __m128i name_lanes(__m128i v) {
  const __m128i letter = in_range(_mm_or_si128(v, _mm_set1_epi8(0x20)), 'a', 'z');
  const __m128i digit = in_range(v, '0', '9');
  return _mm_or_si128(_mm_or_si128(letter, digit), _mm_or_si128(equal(v, '-'), equal(v, '_')));
}
inline __m128i selector_stop_lanes(__m128i v) {
  // "!" '"' "#" are one range and FF CR another; "u" and "U" are one byte once the case bit
  // is set.
  __m128i m = _mm_or_si128(in_range(v, '!', '#'), in_range(v, '\f', '\r'));
  m = _mm_or_si128(m, _mm_or_si128(equal(v, '\''), equal(v, '/')));
  m = _mm_or_si128(m, _mm_or_si128(equal(v, ';'), equal(v, '\\')));
  m = _mm_or_si128(m, _mm_or_si128(equal(v, '{'), equal(v, '}')));
  return _mm_or_si128(m, equal(_mm_or_si128(v, _mm_set1_epi8(0x20)), 'u'));
}
// The lanes of what stops a run of a quoted string's plain characters.
inline __m128i string_stop_lanes(__m128i v, unsigned char quote) {
  const __m128i m = _mm_or_si128(equal(v, static_cast<char>(quote)), equal(v, '\\'));
  return _mm_or_si128(_mm_or_si128(m, equal(v, '#')), _mm_or_si128(equal(v, '\n'), in_range(v, '\f', '\r')));
}
// The first lane that is not set in `lanes` as an offset 0..15, or 16 when all are.
inline uint32_t first_clear(__m128i lanes) {
  const auto clear = static_cast<uint32_t>(~_mm_movemask_epi8(lanes)) & 0xFFFFu;
  return clear == 0 ? 16 : static_cast<uint32_t>(__builtin_ctz(clear));
}
inline uint32_t first_set(__m128i lanes) {
  const auto set = static_cast<uint32_t>(_mm_movemask_epi8(lanes));
  return set == 0 ? 16 : static_cast<uint32_t>(__builtin_ctz(set));
}
}  // namespace sse2
#endif

// A run's first `n` bytes tested one at a time: most runs are that short, and for them this
// costs less than a 16-byte test. True when the run goes on past them.
template <int n>
[[gnu::always_inline]] inline bool short_run(const unsigned char* p, uint32_t& at, uint32_t size, uint8_t classes) {
  for (int i = 0; i < n; ++i, ++at) {
    if (at >= size || !has_class(p[at], classes)) return false;
  }
  return true;
}

// The end of the run at `at` of bytes in `classes` (whitespace classes only), within size.
[[gnu::always_inline]] inline uint32_t whitespace_end(const unsigned char* p, uint32_t at, uint32_t size, uint8_t classes) {
  if (!short_run<2>(p, at, size, classes)) return at;
#if defined(__SSE2__)
  for (; uint64_t{at} + 16 <= size; at += 16) {
    const uint32_t n = sse2::first_clear(sse2::whitespace_lanes(sse2::load(p + at), classes));
    if (n != 16) return at + n;
  }
#endif
  while (at < size && has_class(p[at], classes)) ++at;
  return at;
}

// The end of the run at `at` of ASCII name bytes (letters, digits, "-", "_"), within size.
[[gnu::always_inline]] inline uint32_t name_end(const unsigned char* p, uint32_t at, uint32_t size) {
  if (!short_run<1>(p, at, size, kName)) return at;
#if defined(__SSE2__)
  for (; uint64_t{at} + 16 <= size; at += 16) {
    const uint32_t n = sse2::first_clear(sse2::name_lanes(sse2::load(p + at)));
    if (n != 16) return at + n;
  }
#endif
  while (at < size && has_class(p[at], kName)) ++at;
  return at;
}

// The first byte at or after `at` that is a kSelectorStop, or size.
[[gnu::always_inline]] inline uint32_t selector_stop(const unsigned char* p, uint32_t at, uint32_t size) {
#if defined(__SSE2__)
  for (; uint64_t{at} + 16 <= size; at += 16) {
    const uint32_t n = sse2::first_set(sse2::selector_stop_lanes(sse2::load(p + at)));
    if (n != 16) return at + n;
  }
#endif
  while (at < size && !has_class(p[at], kSelectorStop)) ++at;
  return at;
}

// The first byte at or after `at` that ends or interrupts a run of a quoted string's
// characters taken as they are: the quote, "\\", "#", LF, CR or FF; or size.
[[gnu::always_inline]] inline uint32_t string_stop(const unsigned char* p, uint32_t at, uint32_t size,
                                                   unsigned char quote) {
  auto stops = [quote](unsigned char b) {
    return b == quote || b == '\\' || b == '#' || b == '\n' || b == '\r' || b == '\f';
  };
#if defined(__SSE2__)
  for (; uint64_t{at} + 16 <= size; at += 16) {
    const uint32_t n = sse2::first_set(sse2::string_stop_lanes(sse2::load(p + at), quote));
    if (n != 16) return at + n;
  }
#endif
  while (at < size && !stops(p[at])) ++at;
  return at;
}

// The first LF, CR or FF at or after `at` (each a line break), or size.
[[gnu::always_inline]] inline uint32_t line_break(const unsigned char* p, uint32_t at, uint32_t size) {
#if defined(__SSE2__)
  for (; uint64_t{at} + 16 <= size; at += 16) {
    const uint32_t n = sse2::first_set(sse2::whitespace_lanes(sse2::load(p + at), kLineFeed | kOtherBreak));
    if (n != 16) return at + n;
  }
#endif
  while (at < size && !has_class(p[at], kLineFeed | kOtherBreak)) ++at;
  return at;
}

}  // namespace tovin::byte_runs
