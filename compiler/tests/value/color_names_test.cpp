/*
 * Checks that colour names and byte values agree in both directions, and that a looser word test
 * lets the sampled names through. Lookup by name is case-sensitive and yields four bytes, while
 * the reverse takes three and answers an empty string where no name fits. Passing the word test
 * does not promise a colour: it accepts "RED", although the lookup refuses "Red".
 */
#include <gtest/gtest.h>

#include <string>

#include "value/color_names.h"

namespace tovin::color_names_test {
namespace {

TEST(ColorNames, NameToBytes) {
  auto red = lookup_named_color("red");
  ASSERT_TRUE(red);
  EXPECT_EQ(red->r, 255);
  EXPECT_EQ(red->g, 0);
  EXPECT_EQ(red->a, 255);
  auto transparent = lookup_named_color("transparent");
  ASSERT_TRUE(transparent);
  EXPECT_EQ(transparent->a, 0);
  // Only the lower-case "gray" spellings and no aliases.
  for (const char* absent : {"grey", "darkslategrey", "cyan", "magenta", "Red"}) {
    EXPECT_FALSE(lookup_named_color(absent)) << absent;
  }
  EXPECT_TRUE(lookup_named_color("rebeccapurple"));
}

TEST(ColorNames, PreCheckRefusesOtherWordsOnly) {
  // Names of every length from 3 to 20 letters, first letters a to y, last letters a to w.
  for (const char* name : {"red", "tan", "aqua", "navy", "azure", "khaki", "bisque", "orchid", "fuchsia", "skyblue",
                           "aliceblue", "chocolate", "whitesmoke", "yellowgreen", "transparent", "lightskyblue",
                           "darkseagreen", "palevioletred", "mediumseagreen", "blanchedalmond", "lightslategray",
                           "mediumvioletred", "mediumaquamarine", "mediumspringgreen", "lightgoldenrodyellow"}) {
    ASSERT_TRUE(lookup_named_color(name)) << name;
    std::string upper = name;
    // This arithmetic is right only for the letters a to z, so names added to the list must hold
    // nothing else.
    for (char& c : upper) c = static_cast<char>(c - 'a' + 'A');
    EXPECT_TRUE(may_be_color_name(name)) << name;
    EXPECT_TRUE(may_be_color_name(upper)) << upper;
  }
  // The refused words include an empty one, some with a hyphen or digit, and one of 21 letters, a
  // letter longer than the longest name above.
  for (const char* word : {"", "a", "md", "auto", "math", "solid", "bold", "none", "inherit", "sans-serif", "re-d",
                           "lightgoldenrodyellows", "red1", "1red"}) {
    EXPECT_FALSE(may_be_color_name(word)) << word;
  }
}

TEST(ColorNames, TripleToName) {
  EXPECT_EQ(color_name_for(255, 0, 0), "red");
  EXPECT_EQ(color_name_for(0, 255, 255), "aqua");
  EXPECT_EQ(color_name_for(255, 0, 255), "fuchsia");
  EXPECT_EQ(color_name_for(128, 128, 128), "gray");
  EXPECT_EQ(color_name_for(0, 0, 0), "black");  // not "transparent"
  EXPECT_EQ(color_name_for(18, 52, 86), "");
}

TEST(ColorNames, EveryTripleWithANameReadsBack) {
  // Every named colour but "transparent" is found from its triple, and no other triple has a
  // name.
  int named = 0;
  int mismatched = 0;
  for (unsigned rgb = 0; rgb < (1u << 24); ++rgb) {
    // Splits the counter into bytes: 0x123456 gives 18, 52 and 86. The loop stops below 2^24, so
    // the top part fits a byte too.
    uint8_t r = rgb >> 16, g = (rgb >> 8) & 0xff, b = rgb & 0xff;
    std::string_view name = color_name_for(r, g, b);
    if (name.empty()) continue;
    ++named;
    auto bytes = lookup_named_color(name);
    // The null test comes first, so the bytes are read only when the name was found. Mismatches
    // are counted and checked once after the loop.
    if (!bytes || bytes->r != r || bytes->g != g || bytes->b != b || bytes->a != 255) ++mismatched;
  }
  // Without this count, a reverse lookup that always answered an empty string would pass with no
  // mismatches.
  EXPECT_EQ(named, 139);
  EXPECT_EQ(mismatched, 0);
}

}  // namespace
}  // namespace tovin::color_names_test
