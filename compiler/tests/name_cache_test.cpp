// The parser's name cache gives the interner's identifier for every text, however names of
// one length differ and however often they evict each other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parse/name_cache.h"

namespace tovin::name_cache_test {
namespace {

TEST(NameCache, GivesTheInternersIdentifier) {
  // Lengths around both words, a byte changed at every place (to a neighbour value, to "_"),
  // each text read twice, more texts than entries.
  std::vector<std::string> texts;
  for (size_t length = 1; length <= 20; ++length) {
    const std::string base(length, 'm');
    texts.push_back(base);
    for (size_t at = 0; at < length; ++at) {
      for (char c : {'n', '_', '-', '\x80'}) {
        std::string text = base;
        text[at] = c;
        texts.push_back(text);
      }
    }
  }
  NameCache cache;
  for (int round = 0; round < 2; ++round) {
    for (const std::string& text : texts) {
      SCOPED_TRACE(text);
      // A view into a larger text must read none of the bytes around it.
      const std::string framed = "ab" + text + "yz";
      EXPECT_EQ(cache.identifier_of(std::string_view(framed).substr(2, text.size())), Identifier::from_text(text));
    }
  }
  EXPECT_EQ(cache.identifier_of("a_b"), cache.identifier_of("a-b"));
  EXPECT_EQ(cache.identifier_of(""), Identifier::from_text(""));
}

}  // namespace
}  // namespace tovin::name_cache_test
