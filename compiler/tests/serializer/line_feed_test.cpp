#include <gtest/gtest.h>

#include <string>

#include "serializer/line_feed.h"

namespace tovin {
namespace {

// Every length across the word and half-word paths, with no line feed, one at each position,
// and bytes next to a line feed in value (0x0b, 0x8a) that must not count. The text is viewed
// inside line feeds, so that a read past either end would be seen.
TEST(LineFeed, FoundAtEveryPositionAndNowhereElse) {
  for (size_t n = 0; n <= 40; ++n) {
    std::string backing = "\n" + std::string(n, 'a') + "\n";
    for (char filler : {'a', '\x0b', '\x8a', '\x09'}) {
      for (size_t i = 0; i < n; ++i) backing[1 + i] = filler;
      std::string_view text(backing.data() + 1, n);
      EXPECT_FALSE(contains_line_feed(text)) << "length " << n << " filler " << int(filler);
      for (size_t at = 0; at < n; ++at) {
        backing[1 + at] = '\n';
        EXPECT_TRUE(contains_line_feed(text)) << "length " << n << " at " << at;
        backing[1 + at] = filler;
      }
    }
  }
  EXPECT_FALSE(contains_line_feed(std::string_view()));
}

}  // namespace
}  // namespace tovin
