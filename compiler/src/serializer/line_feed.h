#pragma once
// Finding a line feed in the short texts of a stylesheet.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace tovin {

// Whether `text` holds a line feed. The texts asked about are mostly a few bytes to a few
// dozen: eight bytes are tested at a time (the last word overlapping the one before), and a
// text under eight bytes as two overlapping halves, never reading past the text.
inline bool contains_line_feed(std::string_view text) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHighs = 0x8080808080808080ull;
  constexpr uint64_t kFeeds = kOnes * '\n';
  // Some byte of `word` is a line feed: exactly when some byte of word ^ kFeeds is zero.
  auto has_feed = [](uint64_t word) {
    uint64_t x = word ^ kFeeds;
    return ((x - kOnes) & ~x & kHighs) != 0;
  };
  const char* p = text.data();
  const size_t n = text.size();
  if (n >= 8) {
    uint64_t word;
    for (size_t i = 0; i + 8 < n; i += 8) {
      std::memcpy(&word, p + i, 8);
      if (has_feed(word)) return true;
    }
    std::memcpy(&word, p + n - 8, 8);
    return has_feed(word);
  }
  if (n >= 4) {
    uint32_t first, last;
    std::memcpy(&first, p, 4);
    std::memcpy(&last, p + n - 4, 4);
    return has_feed(first | uint64_t{last} << 32);
  }
  bool found = false;
  for (size_t i = 0; i < n; ++i) found |= p[i] == '\n';
  return found;
}

}  // namespace tovin
