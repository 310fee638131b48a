#pragma once
// Hashes of map keys that agree with Sass equality, so that maps find any kind of key by hash.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace tovin {

class SassValue;

// The hashes under which a key equal to a given value may have been filed. Numbers compare
// with a tolerance, so a value near the edge of its bucket also names the neighbouring bucket;
// a key that names too many (a list of many such numbers) asks for a scan instead.
struct MapKeyHashes {
  static constexpr size_t kMax = 16;
  // The first `count` are set.
  std::array<uint64_t, kMax> hashes;
  size_t count = 0;
  // No hash narrows the search: the caller compares with every key.
  bool scan = false;

  // A number that is not a number (NaN) equals nothing, not even itself.
  bool equals_nothing() const { return count == 0 && !scan; }
};

// The hash of a text key (a string equals only a string with the same text), the same as the
// two functions below give for it.
uint64_t map_key_text_hash(const std::string& text);

// The one hash a map files `key` under (`count` is 1, or 0 for a key that equals nothing).
MapKeyHashes map_key_filing_hash(const SassValue& key);
// Every hash that a key equal to `key` has been filed under.
MapKeyHashes map_key_probe_hashes(const SassValue& key);

}  // namespace tovin
