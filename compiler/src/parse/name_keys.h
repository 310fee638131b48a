#pragma once
#include <cstdint>
#include <cstring>
#include <string_view>

#include "interner/interner.h"

namespace tovin {

// The interned keys of the short names one parse has met, so that a declaration name that
// recurs (most do) costs a table look-up instead of the interner's hash and compare. A name
// of up to 16 bytes is told apart exactly by two words read from its ends and its length;
// longer names go to the interner every time.
class NameKeys {
 public:
  InternedString key_of(std::string_view text) {
    const size_t n = text.size();
    if (n == 0 || n > 16) return InternedString::intern_view(text);
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    uint64_t head;
    uint64_t tail;
    if (n >= 8) {
      std::memcpy(&head, p, 8);
      std::memcpy(&tail, p + n - 8, 8);
    } else if (n >= 4) {
      uint32_t a;
      uint32_t b;
      std::memcpy(&a, p, 4);
      std::memcpy(&b, p + n - 4, 4);
      head = a;
      tail = b;
    } else {
      head = p[0] | (uint64_t{p[n / 2]} << 8) | (uint64_t{p[n - 1]} << 16);
      tail = 0;
    }
    uint64_t h = (head ^ (tail * 0x9E3779B97F4A7C15ull) ^ n) * 0xBF58476D1CE4E5B9ull;
    Entry& entry = entries_[h >> (64 - kIndexBits)];
    if (entry.length == n && entry.head == head && entry.tail == tail) return entry.key;
    entry = Entry{head, tail, static_cast<uint32_t>(n), InternedString::intern_view(text)};
    return entry.key;
  }

 private:
  static constexpr int kIndexBits = 7;
  struct Entry {
    uint64_t head = 0;
    uint64_t tail = 0;
    uint32_t length = 0;  // 0: empty
    InternedString key;
  };
  Entry entries_[1 << kIndexBits];
};

}  // namespace tovin
