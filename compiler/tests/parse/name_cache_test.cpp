// The parser's name caches give the interner's key for every text, however names of one
// length differ and however often they evict each other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parse/name_cache.h"

namespace tovin::name_cache_test {
namespace {

// Lengths around both words, a byte changed at every place (to a neighbour value, to "_"),
// more texts than entries.
std::vector<std::string> texts_of_every_shape() {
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
  return texts;
}

// Each text read twice, from a view into a larger text that must read none of the bytes
// around it.
template <class Cache, class Intern>
void expect_interned_keys(Cache& cache, Intern intern) {
  const std::vector<std::string> texts = texts_of_every_shape();
  for (int round = 0; round < 2; ++round) {
    for (const std::string& text : texts) {
      SCOPED_TRACE(text);
      const std::string framed = "ab" + text + "yz";
      EXPECT_EQ(cache.lookup(std::string_view(framed).substr(2, text.size())), intern(text));
    }
  }
  EXPECT_EQ(cache.lookup(""), intern(""));
}

TEST(NameCache, GivesTheInternersIdentifier) {
  NameCache cache;
  expect_interned_keys(cache, [](std::string_view text) { return Identifier::from_text(text); });
  EXPECT_EQ(cache.lookup("a_b"), cache.lookup("a-b"));
}

TEST(NameCache, DeclarationNamesKeepTheirExactText) {
  NameKeys keys;
  expect_interned_keys(keys, [](std::string_view text) { return InternedString::intern_view(text); });
  EXPECT_NE(keys.lookup("a_b"), keys.lookup("a-b"));
}

}  // namespace
}  // namespace tovin::name_cache_test
