/*
 * Exercises the table that gives each distinct text one key, and the identifiers built on it,
 * which turn underscores into hyphens before taking a key. The table is reached through static
 * functions and outlives each test, so names interned by one test are still there in the next.
 * Tests that depend on a name being new, or on the order of first interning, therefore use texts
 * of their own.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "interner/interner.h"

namespace tovin::interner_test {
namespace {

TEST(Interner, UnderscoresAndHyphensAreOneName) {
  Identifier a = Identifier::from_text("font_size");
  Identifier b = Identifier::from_text("font-size");
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.as_str(), "font-size");
  EXPECT_EQ(Identifier::from_string("__").as_str(), "--");
  EXPECT_EQ(Identifier::from_string(std::string("x_y")), Identifier::from_text("x-y"));
}

TEST(Interner, NamesOfEveryLengthFindTheirOwnKey) {
  // Texts are hashed and compared eight bytes at a time: lengths around a word, "_" at every
  // place, and bytes next to "_" ("^", "`", 0xDF) must neither merge nor split names.
  for (size_t length = 1; length <= 20; ++length) {
    // For length 3 and place 1 the pair is "x-x" and "x_x": one identifier, but two raw interned
    // strings.
    for (size_t at = 0; at < length; ++at) {
      std::string hyphens(length, 'x');
      hyphens[at] = '-';
      std::string underscores = hyphens;
      underscores[at] = '_';
      const Identifier by_hyphen = Identifier::from_text(hyphens);
      EXPECT_EQ(Identifier::from_text(underscores), by_hyphen);
      EXPECT_EQ(Identifier::from_string(underscores), by_hyphen);
      EXPECT_EQ(by_hyphen.as_str(), hyphens);
      EXPECT_NE(InternedString::intern_view(underscores), by_hyphen.interned());
      // This finds the underscore spelling only because the line above interned it as it stands;
      // the identifiers stored just the hyphen form.
      EXPECT_EQ(InternedString::find(underscores).as_str(), underscores);
      // 0xDF is "_" (0x5F) with the top bit set, and 0x7F differs from it only in bit 0x20.
      for (char neighbour : {'^', '`', '\xDF', '\x7F'}) {
        std::string other = hyphens;
        other[at] = neighbour;
        EXPECT_NE(Identifier::from_text(other), by_hyphen);
        EXPECT_EQ(Identifier::from_text(other).as_str(), other);
      }
    }
  }
  EXPECT_TRUE(InternedString::find("never-interned-text-here").is_null());
}

TEST(Interner, KeysAreStableAndIncreasing) {
  InternedString first = InternedString::intern("interner-test-first");
  EXPECT_EQ(InternedString::intern_view("interner-test-first"), first);
  InternedString second = InternedString::intern("interner-test-second");
  // Holds because interning the first text again took no new key.
  EXPECT_EQ(second.key(), first.key() + 1);
  EXPECT_NE(first, second);
  EXPECT_EQ(second.as_str(), "interner-test-second");
  EXPECT_EQ(InternedString::find("interner-test-never"), InternedString());
  EXPECT_FALSE(first.is_null());
  EXPECT_EQ(InternedString().as_str(), "");
  // Texts stay readable by key while the table of texts grows many times over.
  for (int i = 0; i < 5000; ++i) InternedString::intern("interner-test-grow-" + std::to_string(i));
  EXPECT_EQ(first.as_str(), "interner-test-first");
  EXPECT_EQ(InternedString::find("interner-test-grow-4999").as_str(), "interner-test-grow-4999");
}

TEST(Interner, OrderedByFirstInterning) {
  std::map<Identifier, int> m;
  m[Identifier::from_text("interner-order-b")] = 1;
  m[Identifier::from_text("interner-order-a")] = 2;
  // The name ending in "b" sorts first because it was interned first; alphabetical order would put
  // "a" in front. Swapping the two assignments above would break this.
  EXPECT_EQ(m.begin()->first.as_str(), "interner-order-b");
}

TEST(Interner, DebugText) {
  std::string out;
  Identifier::from_text("a\"b").write_debug(out);
  EXPECT_EQ(out, "Identifier(\"a\\\"b\")");
}

}  // namespace
}  // namespace tovin::interner_test
