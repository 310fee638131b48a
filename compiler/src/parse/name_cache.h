#pragma once
// A cache of the interned keys of the names one parse has met lately.
//
// A shortcut beside the interner itself (Identifier::from_text(), InternedString::
// intern_view()): the parsers ask it only while their lean_paths_ is on (shortcuts_on(), or
// the tests' set_lean_paths()), through ValueParser::name_of(), StylesheetParser::name_key()
// and the lean readers; off, each name goes to the interner, which gives the same key.
// Compared by compiler/tests/parse/lean_paths_test.cpp (NamesMatchTheFullReaders) and the
// differential test (compiler/tests/differential/); name_cache_test.cpp checks the keys.
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include "interner/interner.h"

namespace tovin {

// The interned keys of the names one parse has met lately, by their bytes, so that a name
// that recurs (most do) costs a table look-up instead of the interner's hash, probe and
// compare. A name of up to sixteen bytes is told apart exactly by its bytes as two words and
// its length; a longer one goes to the interner each time. Intern is the interner's function
// the keys come from, and so the spelling they are told apart in.
template <class Key, Key (*Intern)(std::string_view)>
class NameCacheOf {
 public:
  // Intern(text).
  Key lookup(std::string_view text) {
    const size_t n = text.size();
    if (n == 0 || n > 16) [[unlikely]] return Intern(text);
    const uint64_t low = n >= 8 ? load8(text.data()) : load_short(text.data(), n);
    // The bytes after the eighth, from a load that ends at the last byte.
    const uint64_t high = n > 8 ? load8(text.data() + n - 8) >> (8 * (16 - n)) : 0;
    // Two entries per hash, the one met last first, so that two names of one hash that
    // alternate both stay.
    Entry* pair = entries_[((low ^ (high * 0xBF58476D1CE4E5B9ull) ^ n) * 0x9E3779B97F4A7C15ull) >> (64 - kIndexBits)];
    if (pair[0].matches(low, high, n)) [[likely]] return pair[0].key;
    return second_or_new(pair, low, high, text);
  }

 private:
  struct Entry;
  // The rest of lookup() past its first entry, out of line so that the common hit costs no
  // saved registers.
  [[gnu::noinline]] static Key second_or_new(Entry* pair, uint64_t low, uint64_t high, std::string_view text) {
    const size_t n = text.size();
    if (!pair[1].matches(low, high, n)) pair[1] = Entry{low, high, static_cast<uint32_t>(n), Intern(text)};
    std::swap(pair[0], pair[1]);
    return pair[0].key;
  }

  static constexpr int kIndexBits = 7;
  struct Entry {
    uint64_t low = 0;
    uint64_t high = 0;
    uint32_t length = 0;  // 0: empty
    Key key;

    bool matches(uint64_t l, uint64_t h, size_t n) const { return length == n && low == l && high == h; }
  };

  static uint64_t load8(const char* p) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
  }
  // One to seven bytes as a word, the rest zero, without reading past them.
  static uint64_t load_short(const char* p, size_t n) {
    if (n >= 4) {
      uint32_t first, last;  // overlapping by the same bytes
      std::memcpy(&first, p, 4);
      std::memcpy(&last, p + n - 4, 4);
      return uint64_t{first} | uint64_t{last} << (8 * (n - 4));
    }
    const auto byte = [p](size_t i) { return uint64_t{static_cast<unsigned char>(p[i])} << (8 * i); };
    return byte(0) | byte(n / 2) | byte(n - 1);
  }

  Entry entries_[1 << kIndexBits][2];
};

// The words above place each byte by its index.
static_assert(std::endian::native == std::endian::little);

// Function, namespace and variable names, as identifiers ("_" read as "-").
using NameCache = NameCacheOf<Identifier, &Identifier::from_text>;
// Declaration names, as their exact texts.
using NameKeys = NameCacheOf<InternedString, &InternedString::intern_view>;

}  // namespace tovin
